#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarnavia developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game started over ssh -X and ssh -Y, as a school starts it from a server on its thin clients: sshd on a
# free loopback port forwards X11 to a private X server with access control, and the game opens its window
# there. The test makes its own host and client keys and configuration in its temporary folder and writes
# nothing into the user's ~/.ssh; sshd writes the forwarded cookie into a file of the test's, not into
# ~/.Xauthority. Needs openssh-server and openssh-client.
# Usage: sshx.sh GAME [SHOT] (SHOT: a PNG of the screen with the window opened over ssh -X)
set -euo pipefail
game=$(realpath "$1")
shot=${2:-}
here=$(dirname "$0")
. "$here/xsession.sh"
xsession_private_bus "$@"
for program in /usr/sbin/sshd /usr/bin/ssh /usr/bin/ssh-keygen /usr/bin/xauth; do
    [ -x "$program" ] || xsession_fail "$program is missing (Debian packages openssh-server, openssh-client, xauth)"
done
work=$(mktemp -d)
chmod 700 "$work"
cookie=$(mcookie)
# As in xauth.sh: the server takes its file's cookie; the session's own tools have it for any display, and
# the user's file has it for the display's number.
xauth -q -f "$work/server" add :0 . "$cookie" 2>/dev/null
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')" "$cookie" |
    xauth -q -f "$work/session" nmerge - 2>/dev/null
export XAUTHORITY=$work/session
XSESSION_XVFB_OPTIONS=(-auth "$work/server")
xsession_start 1280 1024
trap 'xsession_stop; rm -rf "$work"' EXIT
xauth -q -f "$work/user" add "$DISPLAY" . "$cookie" 2>/dev/null
own_ssh=$(ls -la --time-style=full-iso ~/.ssh 2>&1 || true)

ssh-keygen -q -t ed25519 -N '' -f "$work/host" -C zarnavia-test-host
ssh-keygen -q -t ed25519 -N '' -f "$work/client" -C zarnavia-test-client
cp "$work/client.pub" "$work/authorized_keys"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -m 0700 "$work/runtime"
cat >"$work/sshd_config" <<EOF
ListenAddress 127.0.0.1:$port
HostKey $work/host
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
X11Forwarding yes
X11UseLocalhost yes
XAuthLocation /usr/bin/xauth
SetEnv XAUTHORITY=$work/remote.xauth XDG_RUNTIME_DIR=$work/runtime
EOF
# sshd as root keeps its privilege separation in /run/sshd, which the ssh service would make.
[ "$(id -u)" != 0 ] || [ -d /run/sshd ] || mkdir -m 0755 /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
XSESSION_HELPERS="${XSESSION_HELPERS:-} $!"
for _ in $(seq 400); do
    /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.05
done

# Whatever the game needs of the session that sshd does not pass on: its bus, and the sanitizers' options.
passed=
for name in DBUS_SESSION_BUS_ADDRESS ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!name:-}" ] && passed+="$name=$(printf %q "${!name}") "
done
for how in -X -Y; do
    rm -f "$work/remote.pid"
    env XAUTHORITY="$work/user" /usr/bin/ssh -F /dev/null "$how" -p "$port" -i "$work/client" -o IdentitiesOnly=yes \
        -o BatchMode=yes -o UserKnownHostsFile="$work/known_hosts" -o GlobalKnownHostsFile=/dev/null \
        -o StrictHostKeyChecking=accept-new "$(id -un)@127.0.0.1" \
        "echo \$\$ >$work/remote.pid; echo \"\$DISPLAY\" >$work/remote.display; ${passed}exec $(printf %q "$game")" \
        >"$work/ssh.out" 2>"$work/ssh.err" &
    XSESSION_HELPERS="${XSESSION_HELPERS:-} $!"
    for _ in $(seq 600); do
        [ -s "$work/remote.pid" ] && break
        sleep 0.05
    done
    [ -s "$work/remote.pid" ] || xsession_fail "ssh $how did not start the game: $(cat "$work/ssh.err" "$work/sshd.log")"
    XSESSION_GAME=$(cat "$work/remote.pid")
    XSESSION_WINDOW=$(xsession_wait_window 'Зарнавия' 60) ||
        xsession_fail "ssh $how (DISPLAY=$(cat "$work/remote.display")): no window; the game said: $(cat "$work/ssh.err")"
    echo "ok: ssh $how: the window opened on the forwarded display $(cat "$work/remote.display")"
    if [ "$how" = -X ] && [ -n "$shot" ]; then
        xsession_wait_drawn "$XSESSION_WINDOW" 15 || echo "note: the window is not drawn where it is"
        import -window root "$shot"
    fi
    kill "$XSESSION_GAME"
    for _ in $(seq 600); do
        kill -0 "$XSESSION_GAME" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$XSESSION_GAME" 2>/dev/null && xsession_fail "ssh $how: the game did not end when told to"
    XSESSION_GAME=
done
[ "$(ls -la --time-style=full-iso ~/.ssh 2>&1 || true)" = "$own_ssh" ] || xsession_fail "the test changed ~/.ssh"
echo "PASS: over ssh -X and ssh -Y the game opens its window"
