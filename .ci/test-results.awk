# Reads ctest's JUnit results (--output-junit, a test preset's outputJUnitFile)
# and prints a line for each test: its name, its status ("run" for one that
# ran; "notrun" for a skip), the last line of its output that is not blank,
# and its whole output on one line, tab-separated.
/<testcase / {
    name = $0
    sub(/.*<testcase name="/, "", name)
    sub(/".*/, "", name)
    status = $0
    sub(/.*status="/, "", status)
    sub(/".*/, "", status)
    output = ""
    last = ""
}
/<system-out>/ {
    capture = 1
    sub(/.*<system-out>/, "")
}
capture {
    if (sub(/<\/system-out>.*/, "")) {
        capture = 0
    }
    gsub(/\t/, " ")
    output = output $0 " "
    if ($0 ~ /[^[:space:]]/) {
        last = $0
    }
}
/<\/testcase>/ {
    print name "\t" status "\t" last "\t" output
}
