// The numbers that tie the art to the maps: floor tiles, object tiles,
// static objects, creature looks, items, legend marks, class icons and
// effects of the sample world.
#pragma once

#include <vector>

namespace data {

// Floor tiles ("tile"), all in tile0.epf. 0 is no floor.
enum Lantai : int {
    L_KOSONG, L_RUMPUT1, L_RUMPUT2, L_RUMPUT3, L_RUMPUT4, L_BUNGA, L_RUMPUT_TUA, L_PASIR, L_PASIR2, L_TANAH,
    L_BATU, L_BATU2, L_KAYU, L_AIR, L_AIR_DALAM, L_LAHAR, L_GUA, L_GUA2, L_JALAN, L_RUMPUT_PASIR,
    JUMLAH_LANTAI
};
// Floor tiles that use the cave palette (palette 1 of "tile.pal").
inline bool lantai_gua(int t) { return t == L_GUA || t == L_GUA2 || t == L_LAHAR; }

// Object tiles ("tilec"), all in tilec0.epf. 0 is unused.
enum TileObjek : int {
    T_KOSONG, T_POHON_BATANG, T_POHON_MAHKOTA, T_POHON_PUCUK, T_CEMARA_BAWAH, T_CEMARA_TENGAH, T_CEMARA_PUCUK,
    T_SEMAK, T_BATU, T_TEMBOK, T_TEMBOK_ATAS, T_PAGAR,
    T_DINDING_KIRI, T_DINDING_JENDELA, T_DINDING_PINTU, T_DINDING_KANAN, T_DINDING_POLOS,
    T_ATAP_BAWAH_KIRI, T_ATAP_BAWAH, T_ATAP_BAWAH_KANAN, T_ATAP_ATAS_KIRI, T_ATAP_ATAS, T_ATAP_ATAS_KANAN,
    T_SUMUR, T_LAMPU_TIANG, T_LAMPU_API, T_PAPAN, T_PETI, T_BUNGA, T_TEBING, T_TEBING_ATAS, T_STALAGMIT,
    T_MULUT_GUA, T_MULUT_GUA_ATAS, T_ANGLO, T_JAMUR, T_ALANG, T_TANGGA,
    JUMLAH_TILE_OBJEK
};
// Object tiles drawn with the cave palette.
inline bool objek_gua(int t) {
    return t == T_TEBING || t == T_TEBING_ATAS || t == T_STALAGMIT || t == T_ANGLO || t == T_JAMUR || t == T_TANGGA;
}

// Static objects ("sobj.tbl"), numbered from 1.
enum Objek : int {
    O_KOSONG, O_POHON, O_CEMARA, O_SEMAK, O_BATU, O_TEMBOK, O_PAGAR, O_RUMAH_KIRI, O_RUMAH_JENDELA,
    O_RUMAH_PINTU, O_RUMAH_KANAN, O_RUMAH_POLOS, O_SUMUR, O_LAMPU, O_PAPAN, O_PETI, O_BUNGA, O_TEBING,
    O_STALAGMIT, O_MULUT_GUA, O_ANGLO, O_JAMUR, O_ALANG, O_TANGGA,
    JUMLAH_OBJEK
};
// The object tiles of each object, from the base cell upwards.
inline std::vector<std::vector<int>> susunan_objek() {
    return {
        {},
        {T_POHON_BATANG, T_POHON_MAHKOTA, T_POHON_PUCUK},
        {T_CEMARA_BAWAH, T_CEMARA_TENGAH, T_CEMARA_PUCUK},
        {T_SEMAK},
        {T_BATU},
        {T_TEMBOK, T_TEMBOK_ATAS},
        {T_PAGAR},
        {T_DINDING_KIRI, T_ATAP_BAWAH_KIRI, T_ATAP_ATAS_KIRI},
        {T_DINDING_JENDELA, T_ATAP_BAWAH, T_ATAP_ATAS},
        {T_DINDING_PINTU, T_ATAP_BAWAH, T_ATAP_ATAS},
        {T_DINDING_KANAN, T_ATAP_BAWAH_KANAN, T_ATAP_ATAS_KANAN},
        {T_DINDING_POLOS, T_ATAP_BAWAH, T_ATAP_ATAS},
        {T_SUMUR},
        {T_LAMPU_TIANG, T_LAMPU_API},
        {T_PAPAN},
        {T_PETI},
        {T_BUNGA},
        {T_TEBING, T_TEBING_ATAS},
        {T_STALAGMIT},
        {T_MULUT_GUA, T_MULUT_GUA_ATAS},
        {T_ANGLO},
        {T_JAMUR},
        {T_ALANG},
        {T_TANGGA},
    };
}

// Creature looks (models of "monster.dna" and "monsters.pwmob").
enum Rupa : int {
    R_LENDIR, R_TIKUS, R_SERIGALA, R_KUMBANG, R_KELELAWAR, R_GOLEM, R_IMP, R_WARGA, R_WARGI, R_PENJAGA,
    JUMLAH_RUPA
};

// Effects of the sample world.
constexpr int EFEK_WARP = 529;
constexpr int JUMLAH_EFEK = 529;

}  // namespace data
