#!/usr/bin/env python3
"""What an application manifest (read on standard input) declares that
decides how Windows starts the program, one "<what> <value>" a line, read
with the namespaces Windows reads them in: an element in another namespace,
or misspelt, is not there for Windows either, and so not printed."""
import sys
import xml.etree.ElementTree as ET

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

root = ET.fromstring(sys.stdin.buffer.read())
if root.tag != ASM_V1 + "assembly":
    sys.exit("not an assembly manifest: " + root.tag)
identity = root.find(ASM_V1 + "assemblyIdentity")
if identity is not None:
    print("processorArchitecture", identity.get("processorArchitecture", "(none)"))
for dependent in root.iterfind(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity"):
    print("dependency", dependent.get("name"), dependent.get("version"), dependent.get("processorArchitecture"))
for settings in root.iterfind(f"{ASM_V3}application/{ASM_V3}windowsSettings"):
    for namespace, name in ((SETTINGS_2005, "dpiAware"), (SETTINGS_2016, "dpiAwareness"),
                            (SETTINGS_2016, "longPathAware")):
        for element in settings.iterfind(namespace + name):
            print(name, (element.text or "").strip())
for level in root.iterfind(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                           f"{ASM_V3}requestedExecutionLevel"):
    print("requestedExecutionLevel", level.get("level"), "uiAccess=" + str(level.get("uiAccess")))
