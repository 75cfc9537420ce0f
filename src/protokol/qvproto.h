// Wire frames of the game protocol: framing, the cipher, the encryption table,
// the per-frame key and cutting a receive buffer into frames.
//
// Enciphered frame: 170, length L (2, big-endian: the bytes after the length
// field), opcode, sequence byte, data (enciphered), three tail bytes (in the
// clear; they feed the per-frame key). Plain frame: 170, L = 1 + data size,
// opcode, data.
//
// Every operation is stateless and returns new bytes; the sequence counter and
// the table belong to the caller. The same code serves both ends of the wire:
// `Asal` names the side a frame comes from, which picks the per-frame key
// constants and the set of opcodes that always use the static key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protokol {

using Bytes = std::vector<uint8_t>;

// The side a frame was built by.
enum class Asal { KLIEN, SERVER };

// The values shared with the server: the static key and the per-direction
// constants of the per-frame key.
struct QvKunci {
    std::array<uint8_t, 9> statis{};
    uint8_t k1_klien = 0;
    uint16_t k2_klien = 0;
    uint8_t k1_server = 0;
    uint16_t k2_server = 0;

    // The project's defaults.
    static QvKunci bawaan();
    // The settings (section "protokol": "kunci_statis", "k1_klien", "k2_klien",
    // "k1_server", "k2_server"), each falling back to its default when absent
    // or unusable (a line is logged for an unusable value).
    static QvKunci dari_pengaturan();
};

struct HasilPotong {
    std::vector<Bytes> packets;
    Bytes rest;
};

class QvProto {
public:
    static constexpr uint8_t MARKER = 170;

    // Server opcodes always deciphered with the static key.
    static bool server_static(int opcode);
    // Client opcodes always enciphered with the static key.
    static bool client_static(int opcode);
    // The static-key opcode set of frames built by `asal`.
    static bool pakai_statis(Asal asal, int opcode) {
        return asal == Asal::KLIEN ? client_static(opcode) : server_static(opcode);
    }

    // A client frame: enciphered with the static key, or with the client's
    // per-frame key when a table is given and the opcode is not static-keyed.
    static Bytes build(int cmd, int seq, std::span<const uint8_t> data, std::span<const uint8_t> table,
                       const QvKunci& kunci);
    // A frame built by either side, with the given tail bytes (random ones in build()).
    static Bytes build_dari(Asal asal, int cmd, int seq, std::span<const uint8_t> data,
                            std::span<const uint8_t> table, const QvKunci& kunci, std::array<uint8_t, 3> ekor);
    static Bytes build_plain(int cmd, std::span<const uint8_t> data);

    // A server frame with its data deciphered.
    static Bytes decrypt_server(std::span<const uint8_t> frame, std::span<const uint8_t> table, const QvKunci& kunci);
    // A frame built by `asal` with its data deciphered.
    static Bytes decrypt_dari(Asal asal, std::span<const uint8_t> frame, std::span<const uint8_t> table,
                              const QvKunci& kunci);
    // The same in place (no allocation).
    static void decrypt_di_tempat(Asal asal, std::span<uint8_t> frame, std::span<const uint8_t> table,
                                  const QvKunci& kunci);

    // The cipher over the frame's data; its own inverse. Frames too short for
    // their length field are returned as they are.
    static Bytes xor_crypt(std::span<const uint8_t> frame, std::span<const uint8_t, 9> key);
    static void xor_crypt_di_tempat(std::span<uint8_t> frame, std::span<const uint8_t, 9> key);

    // The 1056-byte table built from a character name (bytes as sent by the server).
    static Bytes enc_table(std::span<const uint8_t> name);
    static Bytes enc_table(std::string_view name) { return enc_table(_key_bytes(name)); }

    // The 9-byte per-frame key from the frame's tail. All zero when the frame
    // is too short for its length field or the table has fewer than 1024 bytes.
    static std::array<uint8_t, 9> dyn_key(std::span<const uint8_t> frame, std::span<const uint8_t> table,
                                          bool from_client, const QvKunci& kunci);

    // Cuts a receive buffer into whole frames.
    static HasilPotong split_packets(std::span<const uint8_t> buffer);

    // One step of the cutter, without copying: from `pos`, skips to the next
    // marker and reports the frame found there.
    enum class Potong { FRAME, KURANG, KOSONG };
    // FRAME: a whole frame at [start, start + len); pos moves past it.
    // KURANG: a frame still arriving; the bytes from start are to be kept.
    // KOSONG: no marker left; everything from pos is to be dropped.
    static Potong potong(std::span<const uint8_t> buffer, size_t& pos, size_t& start, size_t& len);

    static std::string _md5_hex(std::span<const uint8_t> bytes);
    // A text's bytes for the wire: characters 0 to 255 become the byte of the
    // same code, any other character '?'. Invalid UTF-8 bytes pass unchanged.
    static Bytes _key_bytes(std::string_view text);
    // Wire bytes as a text: each byte the character of the same code (UTF-8).
    static std::string _teks(std::span<const uint8_t> bytes);
};

// Bounds-checked reads of a received frame: every field beyond the end reads
// as absent, and texts are cut at the end.
class QvBaca {
public:
    explicit QvBaca(std::span<const uint8_t> frame) : _p(frame) {}
    size_t size() const { return _p.size(); }
    bool ada(size_t offset, size_t width) const { return offset <= _p.size() && width <= _p.size() - offset; }
    std::optional<uint32_t> u8(size_t offset) const;
    std::optional<uint32_t> u16(size_t offset) const;
    std::optional<uint32_t> u32(size_t offset) const;
    // Up to `len` bytes from offset, cut at the end (empty when offset lies beyond it).
    std::span<const uint8_t> potongan(size_t offset, size_t len) const;
    std::string teks(size_t offset, size_t len) const { return QvProto::_teks(potongan(offset, len)); }

private:
    std::span<const uint8_t> _p;
};

}  // namespace protokol
