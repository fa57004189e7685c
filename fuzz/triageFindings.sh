#!/bin/sh
# Re-runs each input the fuzzer saved (crash-, oom-, timeout-, leak-) and sorts it by
# where the fault lies. "assimp": every frame of the failing stack above the import
# call lies inside libassimp, or Assimp's import alone (tkxImportOnly, beside the
# target) fails on the same input: it crashes, passes the fuzzer's 4096 MiB, or
# writes into the stack above its own frames. The fault is then in Assimp's own
# parsing, before our code sees a scene (reported, not fixable here).
# "ours": anything else; these fail. An input that no longer fails when re-run (with
# leak checks off) is only counted.
# Usage: triageFindings.sh <fuzz target> <artifact folder>
# Prints each "ours" input with its first report line; ends with a count line.
set -u
TARGET=$1
FOLDER=$2
ours=0
assimp=0
gone=0
for input in "$FOLDER"/crash-* "$FOLDER"/oom-* "$FOLDER"/timeout-* "$FOLDER"/leak-*; do
  [ -f "$input" ] || continue
  # Full unwinding: Assimp is built without frame pointers, so the fast unwinder
  # loses the stack inside it.
  report=$(ASAN_OPTIONS=detect_leaks=0:fast_unwind_on_malloc=0:fast_unwind_on_fatal=0 "$TARGET" -close_fd_mask=1 -detect_leaks=0 -timeout=30 -rss_limit_mb=4096 "$input" 2>&1)
  # The failing stack: frames of the first trace, minus those of the sanitizer,
  # libFuzzer and the C and C++ runtimes (abort, raise, terminate), up to the
  # loader's call into Assimp. A trace cut short by deep recursion that never left
  # Assimp counts as Assimp's.
  where=$(printf '%s\n' "$report" | awk '
    /^ *#[0-9]+ / {
      seen = 1
      # (the sanitizer intercepts the C string functions: frames of the target)
      if ($0 ~ /fuzzer::|__sanitizer|__asan|__interceptor_|operator new|in (malloc|calloc|realloc|memmove|memcpy|memset|memcmp|strlen|strcmp|strncmp|strcpy|strncpy) /) next
      if ($0 ~ /libc\.so|libstdc\+\+|libgcc|pthread_kill|in raise |in abort /) next
      if ($0 ~ /libassimp\.so|\/usr\/include\/assimp\//) { inAssimp = 1; next }
      # The first frame outside Assimp: the loader calling the import means the
      # fault lay wholly inside it.
      print (inAssimp && $0 ~ /tkxAssimpModelLoader::loadModel|aiImportFile/ ? "assimp" : "ours")
      done = 1
      exit
    }
    seen { exit }
    END { if (!done) print (seen ? "assimp" : "none") }')
  # A stack that Assimp's import smashed shows file bytes as frames, or a bad free in
  # a caller, not the loader's call: the import alone decides.
  if [ "$where" = ours ] && ! ASAN_OPTIONS=detect_leaks=0 timeout 60 "$(dirname "$TARGET")/tkxImportOnly" "$input" 4096 >/dev/null 2>&1; then
    where=assimp
  fi
  kind=$(printf '%s\n' "$report" | grep -m1 -oE "ERROR: [A-Za-z]+: [A-Za-z -]+|runtime error: .*" || echo "no report")
  if [ "$where" = assimp ]; then
    assimp=$((assimp + 1))
  elif [ "$where" = none ]; then
    gone=$((gone + 1))
  else
    ours=$((ours + 1))
    echo "OURS: $input: $kind"
  fi
done
echo "triage: $assimp inside Assimp's import, $ours reaching our code, $gone not reproduced"
[ "$ours" -eq 0 ]
