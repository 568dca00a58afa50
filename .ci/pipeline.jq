# The child pipeline of .gitlab-ci.yml, from ctest's JSON of the gates
# (ctest --show-only=json-v1 -L gate): a job a gate, running it alone,
# needing the jobs of the gates whose fixtures (gate:NAME) it requires, whose
# work their artifacts hand on. Its output is JSON, which is YAML too.
.tests | map({ key: .name, value: {
    script: ["bash .ci/run --forge " + .name],
    needs: [.properties[]? | select(.name == "FIXTURES_REQUIRED") | .value[] | select(startswith("gate:"))
        | { job: ltrimstr("gate:"), artifacts: true }],
    artifacts: { paths: ["ci-out/" + .name + "/"], expire_in: "1 day" } } }) | from_entries
