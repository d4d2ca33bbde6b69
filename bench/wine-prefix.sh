# Sourced by the benchmark scripts that run the Windows program, after
# private-x.sh: one Wine prefix in $work for all the runs, its server kept
# (every program starts as the second program of a Windows session does),
# and in $work/PULSIDOR the program's folder as installed (the stage of
# build-windows, made by scripts/package-windows.sh) with the references
# of the start-up beside its Qt libraries and plug-ins.
windows="$top/build-windows"
[ -e "$windows/stage/PULSIDOR/Pulsidor.exe" ] ||
  { echo "$(basename "$0"): no Windows build in $windows" >&2; exit 1; }
# The Windows programs choose their own platform.
unset QT_QPA_PLATFORM
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
cleanup_more() { wineserver -k 2>/dev/null || true; }
wineboot -i >/dev/null 2>&1
wineserver -p || true
cp -r "$windows/stage/PULSIDOR" "$work/PULSIDOR"
cp "$windows/bench_window_labels.exe" "$work/PULSIDOR/"
