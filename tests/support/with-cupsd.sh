#!/bin/sh
# Runs one command against a private CUPS scheduler of its own, then stops
# that scheduler, whether the command passed or failed.
#
#   with-cupsd.sh [--no-queue] COMMAND [ARGS...]
#
# The scheduler has its own configuration, spool and log folders in a fresh
# temporary folder and listens only on a unix socket there; the command
# reaches it through CUPS_SERVER, so the printers of the machine are never
# seen nor touched. Unless --no-queue is given it holds one queue,
# "pulsidor-test", the default, whose backend keeps each job's document and
# title in $PULSIDOR_TEST_JOBS (job-N.pdf, job-N.title).
#
# Beside it the tests may make queues of their own: on a network printer
# (the system's ipp backend), on a printer that takes its time
# (slow-printer-backend.sh), or under the policy "others-only", which lets
# no one but the user "nobody" print. The user's own print settings
# (lpoptions) are read from this folder too: $HOME/.cups for the user's,
# $CUPS_SERVERROOT for the system's.
set -eu

queue=yes
if [ "${1:-}" = "--no-queue" ]; then
  queue=no
  shift
fi

here=$(cd "$(dirname "$0")" && pwd)
cupsd=${CUPSD:-/usr/sbin/cupsd}
serverbin=${CUPS_SERVERBIN:-/usr/lib/cups}
datadir=${CUPS_DATADIR_SYSTEM:-/usr/share/cups}

. "$here/servers.sh"
server_begin pulsidor-cups
root=$server_root
chmod 0755 "$root"
server_log "$root/log/error_log" "private cupsd error_log"

mkdir -p "$root/conf/ppd" "$root/conf/ssl" "$root/spool/tmp" "$root/log" \
  "$root/cache" "$root/state" "$root/bin" "$root/jobs"
chmod 0777 "$root/jobs" "$root/spool/tmp"

# cupsd runs its backends, filters and helpers from ServerBin: a folder of
# our own holding the system's programs plus our backend.
for entry in "$serverbin"/*; do
  name=$(basename "$entry")
  [ "$name" = backend ] && continue
  ln -s "$entry" "$root/bin/$name"
done
mkdir -p "$root/bin/backend"
cp "$here/keep-job-backend.sh" "$root/bin/backend/pulsidor-keep"
cp "$here/slow-printer-backend.sh" "$root/bin/backend/pulsidor-slow"
# Mode 0700 and owned by the scheduler's user: cupsd then runs it with that
# user's rights, so it can write to the jobs folder.
chmod 0700 "$root/bin/backend/pulsidor-keep" "$root/bin/backend/pulsidor-slow"
# Network printers, through the system's own backend.
ln -s "$serverbin/backend/ipp" "$root/bin/backend/ipp"

# cupsd refuses to run its helpers as root: as root (CI), take the usual
# lp account; otherwise everything runs as the calling user.
if [ "$(id -u)" -eq 0 ]; then
  user=lp
  group=lp
  sysgroup=root
else
  user=$(id -un)
  group=$(id -gn)
  sysgroup=$group
fi
socket="$root/cups.sock"

cat > "$root/conf/cups-files.conf" <<CONF
ServerRoot $root/conf
ServerBin $root/bin
DataDir $datadir
DocumentRoot $datadir/../doc/cups
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
User $user
Group $group
SystemGroup $sysgroup
FileDevice No
Printcap $root/state/printcap
CONF

cat > "$root/conf/cupsd.conf" <<CONF
LogLevel info
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
<Policy others-only>
  <Limit Create-Job Print-Job Send-Document>
    AuthType Basic
    Require user nobody
  </Limit>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

# In a session of its own: the tests stop it (SIGSTOP), and a stopped
# process in the test's own group would have the whole group sent SIGHUP
# and SIGCONT should that group lose its parent meanwhile (the shell that
# started the test run ending first): the scheduler would resume and reload
# under the test.
setsid "$cupsd" -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" &
server_started $!

export CUPS_SERVER="$socket"
# For the tests that stop and resume the scheduler.
export PULSIDOR_TEST_CUPSD_PID="$server_pid"
# (Each answer asked for within seconds: a scheduler that takes the socket's
# connection and never answers is no scheduler running.)
cupsd_ready() {
  [ -S "$socket" ] && bounded 5 lpstat -r 2>/dev/null | grep -q "is running"
}
if ! server_wait_until cupsd_ready; then
  echo "with-cupsd.sh: the private cupsd did not start (no answer to lpstat -r within 20 s)" >&2
  exit 1
fi

if [ $queue = yes ]; then
  # (lpadmin warns that PPD files are deprecated; the queue works all the same.)
  bounded $step lpadmin -p pulsidor-test -E -v "pulsidor-keep:$root/jobs" -P "$here/pulsidor-test.ppd" \
    2>/dev/null ||
    bounded $step lpadmin -p pulsidor-test -E -v "pulsidor-keep:$root/jobs" -P "$here/pulsidor-test.ppd" ||
    { echo "with-cupsd.sh: the test queue could not be made (lpadmin -p)" >&2; exit 1; }
  bounded $step lpadmin -d pulsidor-test ||
    { echo "with-cupsd.sh: the test queue could not be made the default (lpadmin -d)" >&2; exit 1; }
fi

export PULSIDOR_TEST_JOBS="$root/jobs"
export PULSIDOR_TEST_QUEUE=pulsidor-test
# Keep the user's own lpoptions (a default printer of their own) out, and
# the machine's (/etc/cups/lpoptions): the clients read and write those of
# this folder.
export HOME="$root/state"
export CUPS_SERVERROOT="$root/conf"
server_run "$@"
