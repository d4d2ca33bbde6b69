#!/bin/sh
# A CUPS backend for the tests' private print queue: keeps every job's
# document and title in the folder named by its device URI
# (pulsidor-keep:/some/folder).
#   argv: job-id user title copies options [file]
if [ $# -eq 0 ]; then
  echo 'direct pulsidor-keep "Unknown" "PULSIDOR test queue"'
  exit 0
fi
umask 022
dir=${DEVICE_URI#pulsidor-keep:}
job=$1
# A device named "jammed" is a printer whose paper is stuck: it says so in
# its driver's words, and the job fails.
case "$dir" in
*jammed*)
  echo "STATE: +media-jam-error" >&2
  echo "ERROR: Paper jam in tray 2" >&2
  exit 1
  ;;
esac
title=$3
mkdir -p "$dir" || exit 1
if [ -n "${6:-}" ]; then
  cat "$6" > "$dir/job-$job.part" || exit 1
else
  cat > "$dir/job-$job.part" || exit 1
fi
printf '%s' "$title" > "$dir/job-$job.title"
mv "$dir/job-$job.part" "$dir/job-$job.pdf"
exit 0
