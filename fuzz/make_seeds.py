#!/usr/bin/env python3
"""Writes the seed inputs of the authored JSON, bridge and remote-call fuzz targets into
fuzz/corpus. Wire forms as engine/net writes them: frames (u16 length, i16 type), packed u32,
u16-length strings, little-endian floats; a call's key is the FNV-1a hash of its name."""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent
corpus = root / "corpus"
assets = root.parent / "assets"


def fnv1a(name):
    h = 2166136261
    for b in name.encode():
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def packed(v):
    if v <= 240:
        return bytes([v])
    if v <= 2287:
        return bytes([241 + ((v - 240) >> 8), (v - 240) & 255])
    raise ValueError(v)


def text(s):
    b = s.encode()
    return struct.pack("<H", len(b)) + b


def vec3(x, y, z):
    return struct.pack("<fff", x, y, z)


def frame(type_id, payload):
    return struct.pack("<Hh", len(payload), type_id) + payload


def call(type_id, net_id, name, arguments):
    return frame(type_id, packed(net_id) + struct.pack("<I", fnv1a(name)) + arguments)


COMMAND, RPC, TARGET_RPC, STATE_UPDATE = 7, 8, 9, 5


def write(folder, name, data):
    path = corpus / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data if isinstance(data, bytes) else data.encode())


write("net_messages", "chat_whisper_command", call(COMMAND, 5, "Chat.CmdMsgWhisper", text("bob") + text("hi there")))
write("net_messages", "chat_local_rpc_multibyte",
      call(RPC, 5, "Chat.RpcMsgLocal", text("alice") + text("h\u00e9llo \U0001F642")))
write("net_messages", "chat_info_bad_utf8",
      call(TARGET_RPC, 5, "Chat.TargetMsgInfo", struct.pack("<H", 5) + b"\xff\xc3(\xe2\x82"))
write("net_messages", "move_and_correct",
      call(COMMAND, 6, "NetworkPosition.CmdMove", vec3(1.5, 20.0, -3.25)) +
      call(TARGET_RPC, 6, "NetworkPosition.TargetCorrect", vec3(0.0, 64.0, 0.0)))
write("net_messages", "place_voxel_trailing_byte",
      call(COMMAND, 5, "Player.CmdPlaceVoxel", vec3(2.0, 3.0, 4.0) + packed(1) + b"\x00"))
write("net_messages", "damage_popup_rpc", call(RPC, 9, "Entity.RpcShowDamagePopup", packed(7) + vec3(1.0, 2.0, 3.0)))
# A player's change update: the entity part (mask, _state, _health), then the player part (the
# same mask, toolbarSelection).
mask = 1 | 16 | (1 << 9)
player_change = packed(mask) + text("DEAD") + packed(0) + packed(mask) + packed(3)
write("net_messages", "player_state_update", frame(STATE_UPDATE, packed(5) + packed(1) + player_change))

for name, selector in [("items", 0), ("recipes", 1), ("templates", 2), ("structures", 3), ("models", 4),
                       ("bindings", 5), ("tuning", 6)]:
    write("authored_json", name, bytes([selector]) + (assets / f"{name}.json").read_bytes())
write("authored_json", "items_named_twice", b"\x00" + b'{"Wood": {"maxStack": 3}, "Wood": {}}')
write("authored_json", "items_wrong_types", b"\x00" + b'{"Wood": {"maxStack": "many", "destroyable": 1}}')
write("authored_json", "recipe_unknown_item", b"\x01" + b'{"Axe": {"ingredients": ["Nothing", "", "", ""], "result": "Axe"}}')
write("authored_json", "templates_not_objects", b"\x02" + b'{"Zombie": 3, "Tree": {"builder": 7}}')
write("authored_json", "structure_unknown_template", b"\x03" + b'{"Hut": [{"template": "Castle", "x": 1}]}')
write("authored_json", "models_array", b"\x04" + b'[{"cubes": [[1, 2]]}]')
write("authored_json", "bindings_cut", b"\x05" + b'{"axes": {"Horizontal": [')
write("authored_json", "tuning_class_not_object", b"\x06" + b'{"Player": 3, "Zombie": {"speed": null}}')


def utf16(*texts):
    return "\0".join(texts).encode("utf-16-le", "surrogatepass")


write("bridge_calls", "settings", b"\x00" + b'{\n  "WatchAb": 1,\n  "Music": 0\n}\n')
write("bridge_calls", "settings_too_large", b"\x00" + b'{"WatchAb": 4294967296, "x": -1}')
write("bridge_calls", "settings_torn", b"\x00" + b'{"WatchAb": 1,')
write("bridge_calls", "custom_reward", b"\x01" + utf16("Util", "CustomReward", "reward m100"))
write("bridge_calls", "custom_reward_negative", b"\x01" + utf16("Util", "CustomReward", "m-5"))
write("bridge_calls", "custom_reward_overflow", b"\x01" + utf16("Util", "CustomReward", "m 99999999999 "))
write("bridge_calls", "rewarded_video", b"\x01" + utf16("Util", "GetAndroidMsg", "RewardGetItem"))
write("bridge_calls", "unpaired_surrogate", b"\x01" + utf16("Util", "GetAndroidMsg", "\ud800x\udc00"))
write("bridge_calls", "unknown_object", b"\x01" + utf16("Nobody", "Anything", "\U0001F642"))
