# The child pipeline of .gitlab-ci.yml, from ctest's JSON of the gates
# (ctest --show-only=json-v1): a job a gate, running it alone, needing the
# jobs of the fixtures it requires, whose work their artifacts hand on. Its
# output is JSON, which is YAML too.
.tests | map({ key: .name, value: {
    script: ["bash .ci/run --forge " + .name],
    needs: [.properties[]? | select(.name == "FIXTURES_REQUIRED") | .value[] | { job: ., artifacts: true }],
    artifacts: { paths: ["ci-out/" + .name + "/"], expire_in: "1 day" } } }) | from_entries
