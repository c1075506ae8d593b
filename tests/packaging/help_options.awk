# The options and commands a program's --help lists, one per line: "option NAME" for each
# option of the "Options:" block, "command NAME" for each entry of the "Subcommands:" block.
# An option line is indented and starts with its names ("-h,--help", "-h, --help", "--kind
# TEXT"); only those names count, not a name in its description or its value's.
/^[A-Za-z].*:$/ { block = $0; next }
/^$/ { block = ""; next }
block == "Options:" && /^  -/ {
  line = $0
  sub(/^ +/, "", line)
  n = split(line, words, /[ ,]+/)
  for (i = 1; i <= n && words[i] ~ /^-/; i++)
    if (words[i] ~ /^--?[A-Za-z][A-Za-z0-9-]*$/) print "option " words[i]
  next
}
block == "Subcommands:" && /^  [a-z]/ {
  line = $0
  sub(/^ +/, "", line)
  split(line, words, / +/)
  print "command " words[1]
}
