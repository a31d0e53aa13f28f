#!/usr/bin/env bash
# The program carries an application manifest that Windows can read: well-formed XML as
# resource 1 of type 24, declaring per-monitor (v2) DPI awareness with system awareness
# as the fallback, so that a scaled display shows the frame one to one instead of a
# stretched bitmap, and the Windows versions from Vista to 11 by their documented ids.
# Usage: check-manifest.sh PROGRAM
set -euo pipefail
program=$1
manifest=$(mktemp)
trap 'rm -f "$manifest"' EXIT
wrestool -x --raw -t 24 -n 1 "$program" >"$manifest" 2>/dev/null || true
if [ ! -s "$manifest" ]; then
    echo "FAIL: $program has no manifest resource (type 24, name 1)" >&2
    exit 1
fi
python3 - "$program" "$manifest" <<'PYTHON'
import sys
import xml.etree.ElementTree as ElementTree

program = sys.argv[1]
asm1 = "{urn:schemas-microsoft-com:asm.v1}"
asm3 = "{urn:schemas-microsoft-com:asm.v3}"
compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
settings2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
settings2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
# Vista, 7, 8, 8.1, and 10 with 11, as the platform's documentation names them.
windows_ids = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
problems = []
try:
    root = ElementTree.parse(sys.argv[2]).getroot()
except ElementTree.ParseError as error:
    print("FAIL: %s: the manifest is not well-formed XML: %s" % (program, error))
    sys.exit(1)
if root.tag != asm1 + "assembly" or root.get("manifestVersion") != "1.0":
    problems.append("the root is %s, not an assembly of manifest version 1.0" % root.tag)
identity = root.find(asm1 + "assemblyIdentity")
if identity is None or identity.get("processorArchitecture") != "x86" or \
        identity.get("type") != "win32":
    problems.append("no win32 x86 assembly identity")
elif len(identity.get("version", "").split(".")) != 4:
    problems.append("the identity's version %r is not four numbers" % identity.get("version"))
found = {e.get("Id") for e in root.iterfind(
    compatibility + "compatibility/" + compatibility + "application/" +
    compatibility + "supportedOS")}
if found != windows_ids:
    problems.append("supportedOS ids %s, not those of Vista to 11" % sorted(found))
windows_settings = root.find(asm3 + "application/" + asm3 + "windowsSettings")
if windows_settings is None:
    problems.append("no windowsSettings")
else:
    aware = windows_settings.find(settings2005 + "dpiAware")
    awareness = windows_settings.find(settings2016 + "dpiAwareness")
    if aware is None or aware.text.strip().lower() != "true":
        problems.append("dpiAware is not true (system-aware where dpiAwareness is unknown)")
    values = [] if awareness is None else [
        v.strip().lower() for v in awareness.text.split(",")]
    if values[:1] != ["permonitorv2"] or values[-1:] != ["system"]:
        problems.append("dpiAwareness is %r, not PerMonitorV2 first and System last" % values)
if problems:
    print("FAIL: %s: %s" % (program, "; ".join(problems)))
    sys.exit(1)
print("PASS: %s carries a well-formed manifest: per-monitor v2 DPI awareness, system-aware "
      "before it, Windows Vista to 11" % program)
PYTHON
