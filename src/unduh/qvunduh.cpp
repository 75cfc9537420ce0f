#include "unduh/qvunduh.h"

#include <algorithm>
#include <cctype>

#include "mesin/digest.h"
#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"

namespace unduh {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Where a listed file is written, or nullopt for a name that leads outside
// the folder or names a folder rather than a file ("sub/").
std::optional<std::filesystem::path> tujuan(const std::filesystem::path& folder, const std::string& nama) {
    auto p = mesin::join_inside(folder, nama);
    if (!p || p->filename().empty()) return std::nullopt;
    return p;
}

// Present: a regular file with exactly the listed size.
bool ada_dengan_ukuran(const std::filesystem::path& p, int64_t ukuran) {
    auto sz = mesin::file_size(p);
    return sz && (int64_t)*sz == ukuran && !mesin::is_dir(p);
}
}  // namespace

QvUnduh::QvUnduh(std::filesystem::path folder) : _folder(std::move(folder)) {
    _req.completed.connect([this](const mesin::HttpResponse& r) { _on_selesai(r); });
}

QvUnduh::~QvUnduh() {
    _req.cancel();
    _buang_sementara();
}

std::filesystem::path QvUnduh::default_folder() { return mesin::user_data_dir() / "Data"; }

std::optional<std::vector<BerkasManifest>> QvUnduh::baca_manifest(const std::string& body) {
    auto j = mesin::parse_json(body);
    if (!j || !j->is_object()) return std::nullopt;
    // Without the list this is no manifest: read as an empty one, it would
    // make every data file stale.
    auto it = j->find("berkas");
    if (it == j->end() || !it->is_array()) return std::nullopt;
    std::vector<BerkasManifest> out;
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        auto n = e.find("nama");
        if (n == e.end() || !n->is_string()) continue;
        BerkasManifest b;
        b.nama = n->get<std::string>();
        auto u = e.find("ukuran");
        if (u != e.end() && u->is_number_integer()) b.ukuran = u->get<int64_t>();
        auto s = e.find("sidik");
        if (s != e.end() && s->is_string()) b.sidik = lower(s->get<std::string>());
        out.push_back(std::move(b));
    }
    return out;
}

bool QvUnduh::sudah_lengkap(const std::filesystem::path& folder) {
    auto text = mesin::read_text(folder / "manifest.json");
    if (!text) return false;
    auto files = baca_manifest(*text);
    if (!files) return false;
    for (const auto& f : *files) {
        auto p = tujuan(folder, f.nama);
        if (!p) continue;  // never written, so never required
        if (!ada_dengan_ukuran(*p, f.ukuran)) return false;
    }
    return true;
}

std::string QvUnduh::_sidik(const std::filesystem::path& path) {
    mesin::File f;
    if (!f.open(path)) return "";
    mesin::Digest d(mesin::Digest::Kind::Sha1);
    std::vector<uint8_t> buf(1 << 20);
    for (;;) {
        size_t n = f.read(buf.data(), buf.size());
        if (n == 0) break;
        d.update({buf.data(), n});
    }
    return d.hex();
}

void QvUnduh::mulai(const std::string& url) {
    _req.cancel();
    _buang_sementara();
    _kunci.next();
    std::string b = mesin::trim(url);
    while (!b.empty() && b.back() == '/') b.pop_back();
    base_url = b;
    _antre.clear();
    _antre_pos = 0;
    _total = 0;
    _sudah = 0;
    _manifest_mentah.clear();
    _manifest_ada = false;
    mesin::make_dirs(_folder);
    // The extra CA file is read from the settings once for the whole update.
    _req.set_ca_file(mesin::settings().get_text("unduh", "ca_file", ""));
    _nama = "manifest.json";
    _req.set_timeout(BATAS_MANIFEST);
    _req.set_max_body(16 << 20);
    if (_req.get(base_url + "/manifest.json") != mesin::HttpStart::Ok) {
        _gagal("cannot reach address: " + base_url);
        return;
    }
    _langkah = Langkah::Manifest;
}

void QvUnduh::proses() {
    if (_langkah != Langkah::Berkas || !_req.busy()) return;
    kemajuan.emit(_sudah + _req.downloaded_bytes(), _total, _nama);
}

void QvUnduh::_gagal(const std::string& pesan) {
    _req.cancel();
    _buang_sementara();
    _langkah = Langkah::Diam;
    gagal.emit(pesan);
}

void QvUnduh::_on_selesai(const mesin::HttpResponse& r) {
    if (r.result != mesin::HttpResult::Success || r.status != 200) {
        _gagal(mesin::strf("failed to download %s (code %d)", _nama.c_str(), r.status));
        return;
    }
    if (_langkah == Langkah::Manifest) {
        _bangun_antre(r);
        return;
    }
    if (_langkah != Langkah::Berkas) return;
    if (!_sidik_terakhir.empty()) {
        _periksa(_sementara);
        return;
    }
    _pasang();
}

// The finished download replaces the old file in one rename, so the folder
// holds the old file or the new one, never a part of either.
void QvUnduh::_pasang() {
    std::error_code ec;
    std::filesystem::rename(_sementara, _tujuan, ec);
    if (ec) {
        mesin::log_line("[unduh] berkas tidak bisa disimpan: " + _nama + " (" + ec.message() + ")");
        _gagal(mesin::strf("failed to download %s (code %d)", _nama.c_str(), 200));
        return;
    }
    _sementara.clear();
    _langkah = Langkah::Berkas;
    _sudah += _ukuran_terakhir;
    _berikutnya();
}

void QvUnduh::_buang_sementara() {
    if (_sementara.empty()) return;
    mesin::remove_file(_sementara);
    _sementara.clear();
}

// The fingerprint of a large file is taken on a worker, off the frame loop.
void QvUnduh::_periksa(const std::filesystem::path& path) {
    _langkah = Langkah::Periksa;
    struct Hasil {
        std::string sidik;
    };
    mesin::Tasks::main().start<std::filesystem::path, Hasil>(
        _kunci, path, [](std::filesystem::path& p) { return Hasil{_sidik(p)}; },
        [this](uint64_t, Hasil&& h) {
            if (_langkah != Langkah::Periksa) return;
            if (h.sidik != _sidik_terakhir) {  // the temporary file goes, the old one stays
                _gagal(mesin::strf("file %s was corrupted while downloading, please retry", _nama.c_str()));
                return;
            }
            _pasang();
        });
}

void QvUnduh::_bangun_antre(const mesin::HttpResponse& r) {
    std::string body(r.body.begin(), r.body.end());
    auto daftar = baca_manifest(body);
    if (!daftar) {
        _gagal("cannot read manifest");
        return;
    }
    const std::vector<BerkasManifest>& baru = *daftar;
    _antre.clear();
    _antre_pos = 0;
    _total = 0;

    // Stale files directly in the folder.
    std::vector<std::string> terdaftar;
    for (const auto& f : baru) terdaftar.push_back(lower(f.nama));
    for (const auto& name : mesin::list_dir(_folder)) {
        std::string l = lower(name);
        if (l == "manifest.json") continue;
        if (std::find(terdaftar.begin(), terdaftar.end(), l) != terdaftar.end()) continue;
        auto p = _folder / mesin::path_from_utf8(name);
        std::error_code ec;
        auto st = std::filesystem::symlink_status(p, ec);
        if (ec || std::filesystem::is_directory(st)) continue;  // only files are data
        mesin::remove_file(p);
        mesin::log_line("[unduh] berkas usang dihapus: " + name);
    }

    // Fingerprints of the previous manifest.
    std::vector<std::pair<std::string, std::string>> lama;
    if (auto text = mesin::read_text(_folder / "manifest.json")) {
        for (const auto& f : baca_manifest(*text).value_or(std::vector<BerkasManifest>{}))
            if (f.sidik) lama.emplace_back(lower(f.nama), *f.sidik);
    }
    auto sidik_lama = [&](const std::string& nama) -> std::optional<std::string> {
        std::string l = lower(nama);
        std::optional<std::string> out;
        for (const auto& [n, s] : lama)
            if (n == l) out = s;
        return out;
    };

    for (const auto& f : baru) {
        auto p = tujuan(_folder, f.nama);
        if (!p) {
            mesin::log_line("[unduh] nama berkas ditolak: " + f.nama);
            continue;
        }
        bool ada = ada_dengan_ukuran(*p, f.ukuran);
        if (ada && f.sidik) {
            auto old = sidik_lama(f.nama);
            if (old && *old != *f.sidik) ada = false;
        }
        if (ada) continue;
        mesin::log_line("[unduh] perlu diperbarui: " + f.nama);
        _antre.push_back(f);
        _total += f.ukuran;
    }
    _manifest_mentah = std::move(body);
    _manifest_ada = true;
    _sudah = 0;
    _langkah = Langkah::Berkas;
    _berikutnya();
}

void QvUnduh::_berikutnya() {
    if (_antre_pos >= _antre.size()) {
        _simpan_manifest();
        _langkah = Langkah::Diam;
        selesai.emit(mesin::path_to_utf8(_folder));
        return;
    }
    const BerkasManifest& f = _antre[_antre_pos++];
    _nama = f.nama;
    _ukuran_terakhir = f.ukuran;
    _sidik_terakhir = f.sidik.value_or("");
    auto p = tujuan(_folder, f.nama);
    if (!p) {
        _gagal("request failed: " + f.nama);
        return;
    }
    mesin::make_dirs(p->parent_path());
    _tujuan = *p;
    // One temporary name per update, so a cancelled transfer still closing
    // its file never meets the next update's.
    _sementara = *p;
    _sementara += ".unduh-" + std::to_string(_kunci.current());
    _req.set_timeout(0);
    _req.set_max_body(INT64_MAX);
    if (_req.download(base_url + "/" + f.nama, _sementara) != mesin::HttpStart::Ok) {
        _gagal("request failed: " + f.nama);
        return;
    }
    _langkah = Langkah::Berkas;
}

void QvUnduh::_simpan_manifest() {
    if (!_manifest_ada) return;
    if (!mesin::write_file_atomic(_folder / "manifest.json", _manifest_mentah))
        mesin::log_line("[unduh] manifest.json tidak bisa disimpan");
    _manifest_mentah.clear();
    _manifest_ada = false;
}

}  // namespace unduh
