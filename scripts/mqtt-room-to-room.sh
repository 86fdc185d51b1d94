#!/usr/bin/env bash
# Two rooms on one broker: SONY Power pressed on a remote in room A (a new press, not a held
# key) sends NEC VolUp in room B. Only Debian's mosquitto clients, no other software.
#   BROKER=127.0.0.1 PORT=1883 FROM=room-a TO=room-b bash scripts/mqtt-room-to-room.sh
set -euo pipefail
broker=${BROKER:-127.0.0.1}
port=${PORT:-1883}
from=${FROM:-room-a}
to=${TO:-room-b}

mosquitto_sub -h "$broker" -p "$port" -t "zent/$from/event/SONY" |
while read -r message; do
    case "$message" in
        *'"event_type":"Power","hold":0,'*)
            mosquitto_pub -h "$broker" -p "$port" -q 1 -t "zent/$to/send" -m 'NEC&VolUp' ;;
    esac
done
