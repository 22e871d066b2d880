# How the project's shell tests report a check: pass prints one that held, fail one that did not and
# ends the test with exit code 1. Sourced; it changes no shell options of its caller.

pass() {
  echo "ok: $*"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
