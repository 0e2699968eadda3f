#!/usr/bin/python3
"""A desktop portal for the end-to-end tests, on the test's own session bus: it owns
org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings Read and ReadOne for
org.freedesktop.appearance color-scheme (0 no preference, 1 dark, 2 light), announcing each
change with SettingChanged. The driver changes the value through org.tidewell.TestPortal
SetColorScheme. Writes RUN_DIR/session-service.ready once it owns its name.

    test_portal.py RUN_DIR [INITIAL_VALUE]
"""
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SERVICE = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
CONTROL = "org.tidewell.TestPortal"
NAMESPACE = "org.freedesktop.appearance"
KEY = "color-scheme"


class Portal(dbus.service.Object):
    def __init__(self, bus, value):
        super().__init__(bus, PATH)
        self.value = value

    def setting(self, namespace, key):
        if namespace != NAMESPACE or key != KEY:
            raise dbus.exceptions.DBusException("no such setting", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.value, variant_level=1)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return self.setting(namespace, key)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        # The older method wraps the value in one more variant.
        return dbus.UInt32(self.value, variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    @dbus.service.method(CONTROL, in_signature="u", out_signature="")
    def SetColorScheme(self, value):
        self.value = int(value)
        self.SettingChanged(NAMESPACE, KEY, dbus.UInt32(self.value, variant_level=1))


def main():
    run = sys.argv[1]
    initial = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    portal = Portal(bus, initial)
    with open(os.path.join(run, "session-service.ready"), "w", encoding="utf-8") as ready:
        ready.write(name.get_name() + "\n")
    del portal  # kept alive by the bus's object path table
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
