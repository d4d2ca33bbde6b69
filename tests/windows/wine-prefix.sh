# Sourced by the Windows tests: the end of the Wine of a test's own prefix
# ($WINEPREFIX), within a minute however it ends. Debian's Wine server keeps
# its socket in a temporary folder of its own, which the prefix names (its
# file "wineserver"): a fresh prefix never finds another's server, and the
# folder goes with the prefix.

. "$(dirname "$0")/../support/steps.sh"

end_wine() {
  end_wine_folder=
  [ -f "$WINEPREFIX/wineserver" ] && end_wine_folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null)
  # Every process of the prefix ended, then its server waited for.
  bounded 30 wineserver -k 2>/dev/null || true
  bounded 30 wineserver -w 2>/dev/null || true
  case $end_wine_folder in
  wine-?????? | wine-????????) rm -rf "${TMPDIR:-/tmp}/$end_wine_folder" ;;
  esac
}
