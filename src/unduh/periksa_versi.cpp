#include "unduh/periksa_versi.h"

#include <cctype>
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

// A text value, or the text of a number.
std::string teks(const mesin::Json& j, const char* key, const std::string& def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number()) return mesin::dump_json(*it);
    return def;
}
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
    auto j = mesin::parse_json(std::string(r.body.begin(), r.body.end()));
    if (!j || !j->is_object()) {
        mesin::log_line("[versi] versi.json rusak, lanjut");
        lanjut.emit();
        return;
    }
    std::string minimal = teks(*j, "minimal", "0");
    std::string terbaru = teks(*j, "terbaru", minimal);
    std::string url = teks(*j, "url", "");
    std::string pesan = teks(*j, "pesan", "");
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
