#!/usr/bin/python3
"""Writes the summary of a Windows Installer package, in place:

    msi-summary.py MSI TITLE SUBJECT TEMPLATE

The title and subject are what Windows shows of the file (its properties,
the installer's dialogs); the template names the platform and the language
(x64;1036: 64-bit, French). wixl writes "Installation Database" as every
title, and msibuild can set the subject and template but not the title: the
summary is written through msitools' own library (libmsi, by
GObject introspection).
"""
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

path, title, subject, template = sys.argv[1:5]
database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
# Up to 20 properties may change; those not set keep their values.
summary = Libmsi.SummaryInfo.new(database, 20)
summary.set_string(Libmsi.Property.TITLE, title)
summary.set_string(Libmsi.Property.SUBJECT, subject)
summary.set_string(Libmsi.Property.TEMPLATE, template)
summary.persist()
database.commit()
