#!/bin/sh
# A CUPS backend for a printer that takes its time: it reaches the printer
# as a network printer's backend does (its own messages), takes the number
# of seconds its device URI gives, then hands the job to the backend of the
# device it names (pulsidor-slow:SECONDS:DEVICE-URI), which prints it, or
# finds the printer gone.
#   argv: job-id user title copies options [file]
if [ $# -eq 0 ]; then
  echo 'network pulsidor-slow "Unknown" "PULSIDOR slow test printer"'
  exit 0
fi
rest=${DEVICE_URI#pulsidor-slow:}
seconds=${rest%%:*}
device=${rest#*:}
echo "STATE: +connecting-to-device" >&2
echo "INFO: Connecting to printer." >&2
sleep 1
echo "STATE: -connecting-to-device" >&2
echo "INFO: Connected to printer." >&2
sleep "$seconds"
DEVICE_URI=$device
export DEVICE_URI
exec "$CUPS_SERVERBIN/backend/${device%%:*}" "$@"
