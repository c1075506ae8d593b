# The options and commands a manual page documents, one per line: "command NAME" for each
# subsection of COMMANDS, "option SECTION NAME" for each option that begins the tag of a
# tagged paragraph (.TP) under OPTIONS (SECTION "global") or under a command's subsection
# (SECTION the command).
function unquote(s) { gsub(/"/, "", s); return s }
/^\.SH/ { section = unquote($2); command = ""; next }
/^\.SS/ {
  if (section == "COMMANDS") { command = unquote($2); print "command " command }
  next
}
/^\.TP/ { tag = 1; next }
tag {
  tag = 0
  where = section == "OPTIONS" ? "global" : (section == "COMMANDS" && command != "" ? command : "")
  if (where == "" || $0 !~ /^\.(B|I|BR|BI|IR|RB|IB|RI)( |$)/) next
  line = $0
  gsub(/\\-/, "-", line)
  gsub(/\\f[BIRP]/, " ", line)
  gsub(/"/, " ", line)
  n = split(line, words, /[ ,|]+/)
  for (i = 2; i <= n; i++)
    if (words[i] ~ /^--?[A-Za-z][A-Za-z0-9-]*$/) print "option " where " " words[i]
}
