// Keeps a data folder equal to the data server's manifest: fetches
// "manifest.json", deletes files it no longer lists, downloads what is
// missing, of the wrong size or changed since the last update, one file
// after another straight to disk, checks each against its fingerprint and
// saves the new manifest only when everything is in place.
//
// A manifest is an object with a "berkas" list; anything else (a server's
// error object among them) is unreadable and changes nothing in the folder.
// Each file is downloaded to a temporary name beside it and renamed over the
// old file only after a 200 answer and a matching fingerprint (when the
// manifest gives one): a failed file, whatever the cause, leaves the old file
// as it was, removes the temporary one, and stops the update before the new
// manifest is saved, so the next start compares against the old one again.
//
// A listed name that would lead outside the folder (absolute, with a
// parent step, or through a symbolic link pointing out) or that names a
// folder ("sub/") is never written: it is left out with a log line and the
// update goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mesin/https.h"
#include "mesin/signal.h"
#include "mesin/tasks.h"

namespace unduh {

struct BerkasManifest {
    std::string nama;
    int64_t ukuran = 0;
    std::optional<std::string> sidik;  // SHA-1, lower-case hex
};

class QvUnduh {
public:
    static constexpr double BATAS_MANIFEST = 10.0;

    // FOLDER: "Data" in the per-user data folder (or the folder given).
    explicit QvUnduh(std::filesystem::path folder = default_folder());
    ~QvUnduh();  // a running update is dropped and its temporary file removed
    static std::filesystem::path default_folder();
    const std::filesystem::path& folder() const { return _folder; }

    // The local manifest exists, is an object, and every file it lists is in
    // the folder with exactly the listed size (fingerprints not checked).
    static bool sudah_lengkap(const std::filesystem::path& folder = default_folder());

    // Starts an update from the base address (a running one is dropped).
    void mulai(const std::string& url);
    // Each frame: raises `kemajuan` while a file downloads.
    void proses();
    bool sibuk() const { return _langkah != Langkah::Diam; }
    // The files of this update: how many, and the number (from 1) of the one
    // being fetched (0 before the first).
    size_t jumlah_berkas() const { return _antre.size(); }
    size_t berkas_ke() const { return _antre_pos; }

    mesin::Signal<int64_t, int64_t, const std::string&> kemajuan;  // terunduh, total, nama
    mesin::Signal<const std::string&> selesai;                     // folder
    mesin::Signal<const std::string&> gagal;                       // pesan

    std::string base_url;

    // The manifest's file list; nullopt when the body is not an object with a
    // "berkas" list. Entries that are not objects or have no text name are
    // skipped.
    static std::optional<std::vector<BerkasManifest>> baca_manifest(const std::string& body);
    // SHA-1 of a file read in 1 MiB pieces; empty when it cannot be opened.
    static std::string _sidik(const std::filesystem::path& path);

private:
    enum class Langkah { Diam, Manifest, Berkas, Periksa };
    void _on_selesai(const mesin::HttpResponse& r);
    void _bangun_antre(const mesin::HttpResponse& r);
    void _berikutnya();
    void _simpan_manifest();
    void _gagal(const std::string& pesan);
    void _periksa(const std::filesystem::path& path);
    void _pasang();
    void _buang_sementara();

    std::filesystem::path _folder;
    mesin::HttpRequest _req;
    mesin::TaskKey _kunci;  // advanced by each start: a stale fingerprint result is dropped
    Langkah _langkah = Langkah::Diam;
    std::vector<BerkasManifest> _antre;
    size_t _antre_pos = 0;
    int64_t _total = 0;
    int64_t _sudah = 0;
    std::string _nama;
    int64_t _ukuran_terakhir = 0;
    std::string _sidik_terakhir;
    std::filesystem::path _tujuan;     // where the file being fetched belongs
    std::filesystem::path _sementara;  // its temporary name beside it; empty when none is on disk
    std::string _manifest_mentah;
    bool _manifest_ada = false;
};

}  // namespace unduh
