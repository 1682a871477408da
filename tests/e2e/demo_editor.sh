#!/bin/sh
# The host editor of the end-to-end tests (reached through the demo's VZ):
# records how it was called and adds a row to the file it was given last,
# as a user's edit would.
printf '%s\n' "$*" >>"$E2E_EDITOR_LOG"
for a; do f=$a; done
printf 'ADD @Z Added by the editor\r\n' >>"$f"
