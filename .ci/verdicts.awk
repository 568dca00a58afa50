# The verdicts of .ci/verdicts.sh's show_verdicts, a line each: 1 or 0
# (passed or failed), a tab, the gate's name and its verdict. Its input is a
# record a test of ctest's JUnit results, separated by \036: name, status,
# seconds, ctest's message and the test's output, separated by \037; its
# variables are gates, a file of the gates' names, a tab and what each
# shows, and timeout, their timeout in seconds. ctest's JUnit tells a test
# ended by its timeout only by its time, which may fall a little short of it.
BEGIN {
    while ((getline line < gates) > 0) {
        split(line, field, "\t")
        order[++count] = field[1]
        shows[field[1]] = field[2]
    }
    RS = "\036"
    FS = "\037"
}
{ name = $1; sub(/^\n/, "", name); status[name] = $2; seconds[name] = $3; said[name] = $4; output[name] = $5 }
# The first line of test $1 that begins with $2, or "".
function first(test, prefix,   lines, n, i) {
    n = split(output[test], lines, "\n")
    for (i = 1; i <= n; ++i) if (index(lines[i], prefix) == 1) return lines[i]
    return ""
}
# The last line of test $1 that is not empty.
function last(test,   lines, n) {
    n = split(output[test], lines, "\n")
    while (n > 0 && lines[n] == "") --n
    return lines[n]
}
END {
    for (i = 1; i <= count; ++i) {
        gate = order[i]
        own = first(gate, "gate " gate ": ")
        if (status[gate] == "run") {
            line = last(gate)
            sub("^" gate " passed: ", "", line)
            printf "1\t%-17s %s\n", gate, line
            continue
        } else if (status[gate] == "notrun" || !(gate in status)) {
            own = first("setup:" gate, "gate " gate ": ")
            if (own == "") own = "gate " gate ": did not run, as a gate it needs failed"
        } else if (own == "" && seconds[gate] >= timeout * 0.99) {
            own = "gate " gate ": ended by ctest's timeout, after " timeout " seconds"
        } else if (own == "" && said[gate] ~ /^Required regular expression not found/) {
            own = "gate " gate ": its last line does not show '" shows[gate] "': " last(gate)
        } else if (own == "") {
            own = "gate " gate ": failed (" said[gate] "); its last line: " last(gate)
        }
        printf "0\t%-17s %s\n", gate, own
    }
}
