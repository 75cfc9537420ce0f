#include "ui/sihir_kotak.h"

#include "gui/widgets.h"
#include "ui/ikon_sihir.h"
#include "ui/ikon_sihir_tampil.h"
#include "ui/sihir_buku.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {

constexpr float TEPI_KOTAK = 5;  // the drag cell's frame margin

Label* label_di(Control* induk, int ukuran_huruf, Color warna) {
    auto* l = induk->add<Label>();
    l->mouse_filter = MouseFilter::Ignore;
    l->set_font_size(ukuran_huruf);
    l->set_color(warna);
    return l;
}

}  // namespace

KotakSihir::KotakSihir(float ukuran) {
    name = "KotakSihir";
    jenis_muatan = "sihir";
    _ikon = add<IkonSihirTampil>();
    _lapis = add<Control>();
    _lapis->mouse_filter = MouseFilter::Ignore;

    _label_nomor = label_di(_lapis, 11, Color(1, 1, 1, 0.5f));
    _label_nomor->set_anchors(0, 0, 0, 0);
    _label_nomor->set_offsets(-2, -4, 30, 12);
    _label_nomor->set_align(HAlign::Left, VAlign::Top);

    _label_nama = label_di(_lapis, 20, Color(1, 1, 1, 0.35f));
    _label_nama->set_anchors_and_offsets_preset(Preset::FullRect);
    set_ukuran(ukuran);
    isi(0, nullptr);
}

void KotakSihir::set_ukuran(float ukuran) {
    set_custom_minimum_size({ukuran, ukuran});
    set_size({ukuran, ukuran});
}

void KotakSihir::isi(int slot, const protokol::InfoSihir* s) {
    nomor = s ? slot : 0;
    ada_isi = s != nullptr && slot > 0;
    _nama = ada_isi ? s->nama : std::string();
    _ikon->set_nama(_nama);
    if (!ada_isi) {
        _label_nama->set_text("+");
        _label_nama->set_font_size(20);
        _label_nama->set_color(Color(1, 1, 1, 0.35f));
        _label_nama->set_outline(0);
        _label_nama->set_ellipsis(false);
        _label_nama->set_align(HAlign::Center, VAlign::Center);
        tooltip_text.clear();
        return;
    }
    _label_nama->set_text(IkonSihir::nama_dasar(_nama));
    _label_nama->set_font_size(9);
    _label_nama->set_color(Color(1, 1, 1, 1));
    _label_nama->set_outline(4, Color(0, 0, 0, 1));
    _label_nama->set_ellipsis(true);
    _label_nama->set_align(HAlign::Center, VAlign::Bottom);
    tooltip_text = _nama;
}

void KotakSihir::set_nomor_teks(const std::string& teks) { _label_nomor->set_text(teks); }

void KotakSihir::set_jeda(int64_t detik) {
    if (detik <= 0) {
        if (_jeda) _jeda->hide();
        return;
    }
    if (!_jeda) {
        _jeda = _lapis->add<PanelContainer>();
        _jeda->mouse_filter = MouseFilter::Ignore;
        StyleBox gaya;
        gaya.set_bg(Color(0, 0, 0, 0.62f)).set_radius_all(6);
        _jeda->set_style(make_style(gaya));
        _jeda->set_anchors_and_offsets_preset(Preset::FullRect);
        _jeda->set_offsets(-TEPI_KOTAK, -TEPI_KOTAK, TEPI_KOTAK, TEPI_KOTAK);
        _label_jeda = label_di(_jeda, 16, WARNA_JEDA);
        _label_jeda->set_outline(4, Color(0, 0, 0, 1));
        _label_jeda->set_align(HAlign::Center, VAlign::Center);
    }
    _label_jeda->set_text(teks_jeda(detik));
    _jeda->show();
}

bool KotakSihir::jeda_tampil() const { return _jeda && _jeda->visible(); }

std::unique_ptr<Control> KotakSihir::_buat_pratinjau() {
    auto p = std::make_unique<IkonSihirTampil>();
    p->set_nama(_nama);
    return p;
}

void JagaSeret::tunggu(gui::Ui* ui, std::function<void()> aksi) {
    lepas();
    if (!ui) return;
    _ui = ui;
    _id = ui->drag_ended.connect([this, aksi = std::move(aksi)](bool) {
        const std::function<void()> a = aksi;  // the connection goes before the action runs
        lepas();
        a();
    });
}

void JagaSeret::lepas() {
    if (_ui) _ui->drag_ended.disconnect(_id);
    _ui = nullptr;
}

// --- the spells tab's grid ---------------------------------------------------

KisiSihir::KisiSihir(int kolom) {
    name = "KisiSihir";
    set_columns(kolom);
    set_separation(8, 8);
}

void KisiSihir::isi(const std::map<int, protokol::InfoSihir>& sihir) {
    _sihir = sihir;
    if (_diseret) {
        _tertunda = true;
        return;
    }
    _bangun();
}

void KisiSihir::_bangun() {
    _tertunda = false;
    queue_free_children();
    _kotak.clear();
    int urut = 0;
    for (const auto& [slot, s] : _sihir) {
        if (slot <= 0) continue;
        auto* k = add<KotakSihir>(KotakSihir::UKURAN_TAB);
        k->isi(slot, &s);
        k->set_nomor_teks(std::to_string(++urut));
        k->add_to_group(KotakSihir::PEGANGAN_TAHAN);
        k->name = "sihir_" + std::to_string(slot);
        k->saat_ketuk = [this, slot] {
            if (saat_ketuk) saat_ketuk(slot);
        };
        k->boleh_jatuh = [slot](const kontrol::Muatan& m) {
            return kontrol::teks(m, "jenis") == "sihir" && kontrol::teks(m, "asal") != "hotbar" &&
                   kontrol::angka(m, "nomor") > 0 && kontrol::angka(m, "nomor") != slot && slot > 0;
        };
        k->saat_jatuh = [this, slot](int dari) {
            if (saat_pindah) saat_pindah(dari, slot);
        };
        k->saat_seret_mulai = [this] {
            _diseret = true;
            seret_mulai.emit();
            _jaga.tunggu(ui(), [this] {
                _diseret = false;
                seret_selesai.emit();
                if (_tertunda) _bangun();
            });
        };
        _kotak.push_back(k);
    }
}

}  // namespace ui
