# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Reads a client's protocol trace (WAYLAND_DEBUG=client) in one form whatever libwayland wrote it. Source it.

# Prints the trace file $1 with every object written as interface@id: libwayland 1.21 writes
# xdg_toplevel@16.set_title(...), 1.23 writes xdg_toplevel#16.set_title(...).
wayland_trace() {
    sed -E 's/([A-Za-z_][A-Za-z0-9_]*)#([0-9]+)/\1@\2/g' "$1"
}
