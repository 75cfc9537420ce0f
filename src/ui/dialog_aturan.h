// The rules of the dialog panel that need no window: how a server text is
// cleaned for showing, when a menu is a table, and which answer each form
// gives for a choice and for cancelling. The panel (ui/dialog.h) and its
// tests use these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protokol/rekaman.h"
#include "ui/peristiwa_ui.h"

namespace ui {

// What the panel shows: a server form, or one of the interface's own
// prompts (a choice or confirmation, a typed answer), which send nothing.
enum class BentukTampil : uint8_t { PESAN, URUT, MENU, MASUKAN, BELI, JUAL, PILIHAN, TEKS };

// A record's form ("pesan" when the record has none).
BentukTampil bentuk_tampil(const std::optional<protokol::BentukDialog>& b);

// The dialog text as shown: "<br>" and "<BR>" become a line break, each
// matched "<...>" pair (a "<" whose next ">" comes before any other "<") is
// dropped, a "<" without one is kept as typed ("HP < 50"), and white space
// is trimmed at both ends. Line breaks come out as "\r\n".
std::string rapikan_teks(std::string_view teks);

// A menu is laid out as a table when any option starts with two spaces,
// "+=", "+-" or "|".
bool menu_tabel(const std::vector<std::string>& menu);

// The answer for an option (or a value: DIALOG_LANJUT, DIALOG_KELUAR,
// DIALOG_KEMBALI) n of a server form.
JawabanDialog jawaban_pilihan(BentukTampil b, int n);
// The answer CANCEL (and closing) gives; none for the interface's own prompts.
std::optional<JawabanDialog> jawaban_batal(BentukTampil b);

}  // namespace ui
