#include "unduh/periksa_versi.h"

#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "mesin/app.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "mesin/text.h"

namespace unduh {

namespace {
// Parts of a version; a part that is not a whole number counts as 0.
std::vector<long long> bagian(const std::string& v) {
    std::vector<long long> out;
    std::string t = mesin::trim(v);
    size_t a = 0;
    while (true) {
        size_t e = t.find('.', a);
        std::string p = mesin::trim(t.substr(a, e == std::string::npos ? std::string::npos : e - a));
        long long n = 0;
        bool ok = !p.empty() && p.size() <= 18;
        for (char c : p) ok = ok && std::isdigit((unsigned char)c);
        if (ok) n = std::stoll(p);
        out.push_back(n);
        if (e == std::string::npos) break;
        a = e + 1;
    }
    return out;
}

// The top-level values of the version file that can be read as text: a
// string as it is, a number as it is written in the file. A number is never
// re-printed from its parsed value: "1.10" read as a double would come back
// as "1.1", a different version. Keys whose value is anything else (null,
// true, an object, a list) map to nullopt; a key given twice keeps its last
// value, as the parsed document would.
class TeksAtas {
public:
    using J = mesin::Json;

    // False when the body is not valid JSON or not an object.
    bool baca(const std::string& body) {
        _isi.clear();
        _dalam = 0;
        _objek = false;
        return J::sax_parse(body, this) && _objek;
    }
    std::string teks(const std::string& key, const std::string& def) const {
        auto it = _isi.find(key);
        return it != _isi.end() && it->second ? *it->second : def;
    }

    // The SAX interface of nlohmann-json.
    bool null() { return _nilai(std::nullopt); }
    bool boolean(bool) { return _nilai(std::nullopt); }
    bool number_integer(J::number_integer_t v) { return _nilai(std::to_string(v)); }
    bool number_unsigned(J::number_unsigned_t v) { return _nilai(std::to_string(v)); }
    bool number_float(J::number_float_t, const J::string_t& raw) { return _nilai(raw); }
    bool string(J::string_t& v) { return _nilai(v); }
    bool binary(J::binary_t&) { return _nilai(std::nullopt); }
    bool start_object(std::size_t) { return _buka(true); }
    bool end_object() { return _tutup(); }
    bool start_array(std::size_t) { return _buka(false); }
    bool end_array() { return _tutup(); }
    bool key(J::string_t& k) {
        if (_dalam == 1) _kunci = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const J::exception&) { return false; }

private:
    bool _nilai(std::optional<std::string> v) {
        if (_dalam == 1) _isi[_kunci] = std::move(v);
        return true;
    }
    bool _buka(bool objek) {
        if (_dalam == 0) _objek = objek;
        if (_dalam == 1) _isi[_kunci] = std::nullopt;
        ++_dalam;
        return true;
    }
    bool _tutup() {
        --_dalam;
        return true;
    }
    std::map<std::string, std::optional<std::string>> _isi;
    std::string _kunci;
    int _dalam = 0;
    bool _objek = false;
};
}  // namespace

PeriksaVersi::PeriksaVersi() : _versi(versi_aplikasi()) {
    _req.completed.connect([this](const mesin::HttpResponse& r) { _selesai(r); });
}

int PeriksaVersi::banding(const std::string& a, const std::string& b) {
    auto x = bagian(a), y = bagian(b);
    size_t n = std::max(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        long long p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

std::string PeriksaVersi::versi_aplikasi() {
    std::string v = mesin::App::version();
    return v.empty() ? "0" : v;
}

void PeriksaVersi::periksa(const std::string& base_url) {
    std::string b = mesin::trim(base_url);
    while (!b.empty() && b.back() == '/') b.pop_back();
    _req.cancel();
    _req.set_timeout(BATAS_TUNGGU);
    _req.set_max_body(1 << 20);
    if (b.empty() || _req.get(b + "/versi.json") != mesin::HttpStart::Ok) {
        lanjut.emit();
        return;
    }
}

void PeriksaVersi::_selesai(const mesin::HttpResponse& r) {
    if (r.result != mesin::HttpResult::Success || r.status != 200) {
        mesin::log_line(mesin::strf("[versi] versi.json tidak terbaca (hasil %d, kode %d), lanjut", (int)r.result, r.status));
        lanjut.emit();
        return;
    }
    TeksAtas j;
    if (!j.baca(std::string(r.body.begin(), r.body.end()))) {
        mesin::log_line("[versi] versi.json rusak, lanjut");
        lanjut.emit();
        return;
    }
    std::string minimal = j.teks("minimal", "0");
    std::string terbaru = j.teks("terbaru", minimal);
    std::string url = j.teks("url", "");
    std::string pesan = j.teks("pesan", "");
    mesin::log_line("[versi] aplikasi " + _versi + ", minimal " + minimal + ", terbaru " + terbaru);
    Pemberitahuan p;
    if (banding(_versi, minimal) < 0) {
        p.wajib = true;
        p.judul = "Update Required";
        p.pesan = pesan.empty() ? "A new version of Pelwyn is available. Download and install it to keep playing." : pesan;
    } else if (banding(_versi, terbaru) < 0) {
        p.judul = "Update Available";
        p.pesan = pesan.empty() ? "A new version of Pelwyn is available." : pesan;
    } else {
        lanjut.emit();
        return;
    }
    p.info = "Your version: " + _versi + "   \u2022   Latest version: " + terbaru;
    p.url = url;
    p.terbaru = terbaru;
    pemberitahuan.emit(p);
}

}  // namespace unduh
