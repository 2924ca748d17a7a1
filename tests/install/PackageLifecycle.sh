#!/usr/bin/env bash
# The .deb's life on a system, as dpkg and an administrator live it: installed, the service's admin
# commands used, the service enabled, the package upgraded while the service runs, then purged.
# The system is a copy-on-write copy of this machine's root (an overlay in a mount namespace of
# its own), so that nothing reaches the real one. There is no systemd to run the service, so a
# recording stand-in for systemctl answers the scripts once /run/systemd/system says systemd runs.
#
#   PackageLifecycle.sh DEB WORK_DIR      (as root; exits 77 where the machine allows no overlay)
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    [ "$(id -u)" -eq 0 ] || { echo "not root: no scratch system"; exit 77; }
    command -v unshare >/dev/null || { echo "no unshare: no scratch system"; exit 77; }
    exec unshare --mount --propagation private bash "$0" --inside "$@"
fi
deb=$2 work=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

layer=$work/scratch
mkdir -p "$layer"
mount -t tmpfs tmpfs "$layer"
mkdir -p "$layer/upper" "$layer/work" "$layer/root"
if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$layer/upper,workdir=$layer/work" "$layer/root" 2>"$work/overlay.log"; then
    echo "no overlay file system here ($(cat "$work/overlay.log")): no scratch system"
    exit 77
fi
root=$layer/root
mount --rbind /dev "$root/dev"
mount --bind /proc "$root/proc"
mount -t tmpfs tmpfs "$root/run"
mount -t tmpfs tmpfs "$root/tmp"
# Services may start here (this machine's policy forbids it).
rm -f "$root/usr/sbin/policy-rc.d"
cp "$deb" "$root/tmp/parkfuse.deb"

inside() { chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
unit=parkfuse-server.service
link=$root/etc/systemd/system/multi-user.target.wants/$unit
env_file=/etc/parkfuse/server.env

# A parkfuse of this machine's own would make the first installation an upgrade.
if inside dpkg-query -W -f='${db:Status-Abbrev}' parkfuse 2>/dev/null | grep -q '^.i'; then
    inside dpkg --purge parkfuse >"$work/purge-0.log" 2>&1 || { cat "$work/purge-0.log"; fail "dpkg --purge of this machine's parkfuse"; }
fi

step "dpkg -i: the user, the state folder, the configuration's access; the service not enabled"
inside dpkg -i /tmp/parkfuse.deb >"$work/install-1.log" 2>&1 || { cat "$work/install-1.log"; fail "dpkg -i"; }
inside getent passwd parkfuse >/dev/null || fail "no user parkfuse"
# Owners by the scratch system's names.
owner() { inside stat -c '%U:%G %a' "$1" 2>&1; }
[ "$(owner "$env_file")" = "root:parkfuse 640" ] || fail "server.env is $(owner "$env_file"), not root:parkfuse 640"
[ "$(owner /var/lib/parkfuse)" = "parkfuse:parkfuse 750" ] || fail "/var/lib/parkfuse is $(owner /var/lib/parkfuse)"
[ ! -e "$link" ] || fail "the service is enabled on installation"
for f in /etc/parkfuse/settings.json "$env_file"; do
    grep -qxF "$f" "$root/var/lib/dpkg/info/parkfuse.conffiles" || fail "$f is no conffile"
done

step "admin commands of the service's user act on the service's database"
inside runuser -u parkfuse -- parkfuse-server admin settings >"$work/admin.log" 2>&1 ||
    fail "admin settings as parkfuse: $(cat "$work/admin.log")"
[ -f "$root/var/lib/parkfuse/server.sqlite3" ] || fail "admin did not use /var/lib/parkfuse/server.sqlite3"
[ -z "$(find "$root/var/lib/parkfuse" -path '*/.local/*' -name '*.sqlite3')" ] ||
    fail "admin made a second database under the user's home"
[[ "$(owner /var/lib/parkfuse/server.sqlite3)" == parkfuse:* ]] ||
    fail "the database is $(owner /var/lib/parkfuse/server.sqlite3), not the service user's"

step "systemctl enable, then an upgrade while the service runs"
inside systemctl enable "$unit" >"$work/enable.log" 2>&1 || fail "systemctl enable: $(cat "$work/enable.log")"
[ -L "$link" ] || fail "systemctl enable made no $link"
# From here systemd "runs": the stand-in records what the scripts ask and says the unit is active.
mkdir -p "$root/run/systemd/system"
cat >"$root/usr/local/sbin/systemctl" <<'EOF'
#!/bin/sh
echo "$*" >>/run/systemctl.log
case " $* " in
*" is-enabled "*) exec /bin/systemctl --root=/ "$@" ;;
esac
exit 0
EOF
chmod +x "$root/usr/local/sbin/systemctl"
inside dpkg -i /tmp/parkfuse.deb >"$work/install-2.log" 2>&1 || { cat "$work/install-2.log"; fail "dpkg -i (upgrade)"; }
grep -qE "^(--quiet )?(--system )?try-restart $unit" "$root/run/systemctl.log" ||
    fail "the upgrade did not restart the running service: $(cat "$root/run/systemctl.log")"
if grep -qE "(^| )stop $unit" "$root/run/systemctl.log"; then fail "the upgrade stopped the service"; fi
[ -L "$link" ] || fail "the upgrade lost the service's enable state"
[ -f "$root/var/lib/parkfuse/server.sqlite3" ] || fail "the upgrade lost the database"

step "dpkg --purge: the service stopped, and the links, state folder, user and access rule gone"
: >"$root/run/systemctl.log"
inside dpkg --purge parkfuse >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
cat "$work/purge.log"
grep -qE "(^| )stop $unit" "$root/run/systemctl.log" || fail "the removal did not stop the service"
grep -qF "/var/lib/parkfuse/server.sqlite3" "$work/purge.log" || fail "the purge did not name the database it removed"
[ ! -e "$link" ] && [ ! -L "$link" ] || fail "the purge left $link"
[ ! -e "$root/var/lib/parkfuse" ] || fail "the purge left /var/lib/parkfuse"
if inside getent passwd parkfuse >/dev/null; then fail "the purge left the user parkfuse"; fi
if inside getent group parkfuse >/dev/null; then fail "the purge left the group parkfuse"; fi
if inside dpkg-statoverride --list "$env_file" >/dev/null; then fail "the purge left the statoverride"; fi
[ -z "$(ls "$root/var/lib/systemd/deb-systemd-helper-enabled" 2>/dev/null | grep parkfuse)" ] ||
    fail "the purge left deb-systemd-helper's state"
[ ! -e "$root/etc/parkfuse" ] || fail "the purge left /etc/parkfuse: $(ls -A "$root/etc/parkfuse")"

[ "$failures" -eq 0 ] || exit 1
echo "installed, upgraded and purged cleanly"
