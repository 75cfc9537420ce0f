// The shared look of the interface: frames with a gold border, cream text,
// dark translucent HUD buttons, gold primary buttons, large text fields,
// icon grids, coloured bars, the falling petals and the welcome overlay, and
// the fitting of framed panels onto phone screens. Everything is static.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/containers.h"
#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/image.h"

namespace mesin {
class Texture;
}  // namespace mesin
namespace gui {
class ParticleEmitter;
}  // namespace gui

namespace ui {

// The two display modes: the full layout, and the phone's larger controls
// with a magnified world view. Stored as "tablet" and "hp".
enum class ModeTampilan : uint8_t { TABLET, HP };
const char* teks_mode(ModeTampilan m);
// Any text but "hp" means tablet.
ModeTampilan mode_dari_teks(std::string_view teks);

// An owner of panels that knows the display mode: the interface layer.
// Phone fitting asks the nearest one above a panel.
class PemilikMode {
public:
    virtual ~PemilikMode() = default;
    virtual ModeTampilan mode_tampilan() const = 0;
};

struct BingkaiPanel {
    gui::Control* layer = nullptr;    // full view, hidden at first
    gui::PanelContainer* bingkai = nullptr;
    gui::VBox* kolom = nullptr;
};

// A framed notice: a centred cream message over one gold button.
struct Pemberitahuan {
    BingkaiPanel b;
    gui::Label* pesan = nullptr;
    gui::Button* tombol = nullptr;
};

struct PanelLebar {
    gui::Control* layer = nullptr;
    gui::HBox* baris = nullptr;       // the content row
    gui::VBox* kolom = nullptr;
    gui::PanelContainer* bingkai = nullptr;
};

class UiGaya {
public:
    static constexpr mesin::Color EMAS{0.85f, 0.68f, 0.32f, 1};
    static constexpr mesin::Color KRIM{1, 0.93f, 0.75f, 1};
    static constexpr mesin::Color SOROT_PILIH{1, 0.88f, 0.5f, 1};
    static constexpr mesin::Color TAK_DIPILIH{0.7f, 0.7f, 0.7f, 1};
    static constexpr mesin::Color REDUP{0, 0, 0, 0.6f};
    static constexpr float TEPI_PANEL_HP = 8.0f;
    // Group of the layers that have phone fitting attached.
    static constexpr const char* GRUP_MUAT_HP = "muat_hp";

    static BingkaiPanel bingkai_panel(gui::Control* induk, float lebar, float tinggi);
    // A framed panel holding a notice (the disconnect and reconnect notices).
    static Pemberitahuan pemberitahuan(gui::Control* induk, float lebar, float tinggi, const std::string& teks_tombol);
    // The look of a panel frame (fill, radius 10, border, margin 16).
    static gui::StyleRef gaya_bingkai();
    static void pasang_muat_hp(gui::Control* induk, gui::Control* layer, gui::Control* frame,
                               mesin::Vec2 ukuran_awal);
    // Fits every panel with phone fitting under `root` again (after a change
    // of display mode).
    static void muat_ulang_hp(gui::Control& root);
    static PanelLebar buat_panel_lebar(gui::Control* induk, const std::string& judul);
    static gui::ParticleEmitter* buat_kelopak(gui::Control* induk);
    // The petal picture (14 x 9).
    static mesin::Image gambar_kelopak();
    static gui::Control* buat_sambutan(gui::Control* induk, gui::Control* row,
                                         std::function<void()> lanjut = {});
    static std::unique_ptr<gui::Label> label_kecil(const std::string& teks);
    // A round 56 x 56 shortcut button with its label under it; without an
    // action it is disabled with a hint.
    static gui::Button* pintasan(gui::Control* column, std::shared_ptr<mesin::Texture> ikon,
                                   const std::string& label, std::function<void()> aksi);
    static gui::PanelContainer* bingkai_ceruk(gui::Control* column, std::unique_ptr<gui::Control> content,
                                                bool besar = false);
    static std::unique_ptr<gui::HBox> baris_persen(const std::string& judul, double persen, mesin::Color warna);
    static void gaya_tombol(gui::Button* b, float radius);
    static void gaya_tombol_emas(gui::Button* b, float margin_kiri = 0);
    static gui::Label* label_bar(gui::ProgressBar* bar);
    static void warnai_bar(gui::ProgressBar* bar, mesin::Color warna);
    static std::string ribuan(int64_t n);
    static gui::LineEdit* isian(gui::Control* column, const std::string& label, bool tersembunyi = false);
    static std::unique_ptr<gui::GridContainer> kisi(int jumlah, int kolom, std::function<void(int)> aksi,
                                                      std::vector<gui::Button*>& daftar);
    static void tandai(gui::Button* b, bool dipilih);
    static void pasang_gulir_sentuh(gui::Control& root);

    static constexpr const char* HINT_BELUM_ADA = "Not yet available on Android";
};

}  // namespace ui
