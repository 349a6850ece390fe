# Something a build or its tests need is missing, and the work it serves is left out. On a
# user's machine that is said in one warning and the rest goes on; under CI (CI=true in the
# environment, which .ci/run sets) it stops the configuration: a CI run never passes with
# tests left out unseen.
include_guard(GLOBAL)

# The message's parts are joined as message() joins them.
function(daro_left_out)
  string(JOIN "" text ${ARGV})
  string(TOLOWER "$ENV{CI}" ci)
  if(ci MATCHES "^(true|1|yes)$")
    message(FATAL_ERROR "${text}\nCI=true: a CI run must build and run everything.")
  else()
    message(WARNING "${text}")
  endif()
endfunction()
