# The per-field accumulation of a host data capture in awk, for comparison with
# kalmir-cli: the header checks of lines 1 to 4, the three- or four-token form chosen by
# line 3, and for each IST1227I data line with a field number from 0 to 149 the sum of its
# numeric values or its last text value (values that end in a letter after a digit are
# ignored). Prints one line per field that was read.
BEGIN { id[1] = "ISTS01I"; id[2] = "IST097I"; id[3] = "IST350I"; id[4] = "IST1345I" }
NR <= 4 {
    if (NF == 0) next
    if ($1 != id[NR]) { print FILENAME ": line " NR " is not " id[NR] > "/dev/stderr"; bad = 1; exit 1 }
    if (NR == 3) four = ($2 != "DISPLAY")
    next
}
$1 != "IST1227I" { next }
{
    if (four) { f = $3; v = $4 } else { f = $2; v = $3 }
    if (v == "") next
    n = int(f)
    if (n < 0 || n > 149) next
    if (v ~ /[0-9]$/) { sum[n] += int(v); flag[n] = 1 }
    else if (v ~ /[0-9]/) next
    else { text[n] = v; flag[n] = 2 }
}
END {
    if (bad) exit 1
    for (n = 0; n < 150; n++) if (n in flag) print n, (flag[n] == 1 ? sum[n] : text[n])
}
