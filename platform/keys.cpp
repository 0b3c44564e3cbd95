// Shortcut packing and the key-name table of the shortcut texts.
#include "platform/keys.h"

#include <array>

namespace platform {

namespace {

// Converts between key codes, packed shortcuts and their texts. KeyName is the single source of
// names: ShortCutToText puts modifier prefixes before its result, and TextToShortCut strips the
// prefixes and finds the key by comparing the rest with KeyName's result for each code. A name
// added or changed there thus affects both directions, and names must stay distinct for a text to
// read back to the same key.
struct TKeyNameEntry {
  TKeyCode Key;
  std::u16string_view Name;
};

// Keys whose name is not simply their character; ranges (letters, digits,
// numpad digits, function keys) are built in KeyName.
constexpr TKeyNameEntry kNamedKeys[] = {
    {kKeyBackspace, u"BkSp"},    {kKeyTab, u"Tab"},          {kKeyEnter, u"Enter"},
    {kKeyPause, u"Pause"},       {kKeyCapsLock, u"CapsLock"}, {kKeyEsc, u"Esc"},
    {kKeySpace, u"Space"},       {kKeyPageUp, u"PgUp"},       {kKeyPageDown, u"PgDn"},
    {kKeyEnd, u"End"},           {kKeyHome, u"Home"},         {kKeyLeft, u"Left"},
    {kKeyUp, u"Up"},             {kKeyRight, u"Right"},       {kKeyDown, u"Down"},
    {kKeyInsert, u"Ins"},        {kKeyDelete, u"Del"},        {kKeyLeftMeta, u"Meta"},
    {kKeyRightMeta, u"RMeta"},   {kKeyMultiply, u"Num *"},    {kKeyAdd, u"Num +"},
    {kKeySubtract, u"Num -"},    {kKeyDecimal, u"Num ."},     {kKeyDivide, u"Num /"},
    {kKeyNumLock, u"NumLock"},   {kKeyScrollLock, u"ScrollLock"},
    {kKeySemicolon, u";"},       {kKeyEquals, u"="},          {kKeyComma, u","},
    {kKeyMinus, u"-"},           {kKeyPeriod, u"."},          {kKeySlash, u"/"},
    {kKeyBackquote, u"`"},       {kKeyLeftBracket, u"["},     {kKeyBackslash, u"\\"},
    {kKeyRightBracket, u"]"},    {kKeyQuote, u"'"},           {kKeyShift, u"Shift"},
};

// Names of the ranges, each held in one static table so that KeyName can
// hand out views.
struct TRangeNames {
  // Each character takes two places, so '7' starts at index 14 and 'A' at index 20.
  std::array<char16_t, 2 * 36> Characters{};  // "0".."9", "A".."Z", each with a 0
  std::array<std::array<char16_t, 6>, 10> Numpad{};
  std::array<std::array<char16_t, 4>, 24> Function{};
};

// The arrays start zero-filled, and those zeros end the names. Only the numpad names write their
// terminator explicitly.
constexpr TRangeNames MakeRangeNames() {
  TRangeNames names;
  for (int i = 0; i < 10; ++i) names.Characters[static_cast<size_t>(2 * i)] = static_cast<char16_t>(u'0' + i);
  for (int i = 0; i < 26; ++i) names.Characters[static_cast<size_t>(2 * (10 + i))] = static_cast<char16_t>(u'A' + i);
  for (int i = 0; i < 10; ++i) {
    names.Numpad[static_cast<size_t>(i)] = {u'N', u'u', u'm', u' ', static_cast<char16_t>(u'0' + i), 0};
  }
  for (int i = 0; i < 24; ++i) {
    const int n = i + 1;
    auto& f = names.Function[static_cast<size_t>(i)];
    f[0] = u'F';
    // F9 becomes 'F', '9', 0, 0, while F24 becomes 'F', '2', '4', 0 and uses all four places. A
    // three-digit number would leave no room for the terminator.
    if (n < 10) {
      f[1] = static_cast<char16_t>(u'0' + n);
    } else {
      f[1] = static_cast<char16_t>(u'0' + n / 10);
      f[2] = static_cast<char16_t>(u'0' + n % 10);
    }
  }
  return names;
}

constexpr TRangeNames kRangeNames = MakeRangeNames();

// Measures up to the first 0, so the unused places of a range name are left out. The view does not
// own the text, so the pointer must lead to storage that outlives it, as kRangeNames does.
std::u16string_view ZeroTerminated(const char16_t* text) {
  return std::u16string_view(text);
}

struct TModifierPrefix {
  TShortCut Bit;
  std::u16string_view Text;
};

// The order in which the prefixes are written.
constexpr std::array<TModifierPrefix, 4> kPrefixes = {{
    {scShift, u"Shift+"},
    {scCtrl, u"Ctrl+"},
    {scAlt, u"Alt+"},
    {scMeta, u"Meta+"},
}};

// Folds only 'a' to 'z'; other characters must match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

TKeyCode KeyFromName(std::u16string_view name) {
  // Without this test an empty name would match the first code that has no name, since KeyName
  // returns an empty view for it.
  if (name.empty()) return 0;
  // Stops at 0xFF because a shortcut holds its key in one byte. Should two codes share a name, the
  // lower one would win.
  for (unsigned key = 1; key <= 0xFF; ++key) {
    if (SameIgnoringAsciiCase(KeyName(static_cast<TKeyCode>(key)), name)) return static_cast<TKeyCode>(key);
  }
  return 0;
}

}  // namespace

TKeyCode EventKeyCode(TKeyCode key) {
  switch (key) {
    case kKeyLeftShift:
    case kKeyRightShift:
      return kKeyShift;
    case kKeyLeftCtrl:
    case kKeyRightCtrl:
      return kKeyCtrl;
    case kKeyLeftAlt:
    case kKeyRightAlt:
      return kKeyAlt;
    default:
      return key;
  }
}

// Checks the ranges first, then the table, then Ctrl and Alt. The views it returns point to static
// tables or literals, so callers may keep them. The side-specific codes of Shift, Ctrl and Alt
// have no name and give an empty view.
std::u16string_view KeyName(TKeyCode key) {
  if (key >= kKey0 && key <= kKey0 + 9) {
    return ZeroTerminated(&kRangeNames.Characters[static_cast<size_t>(2 * (key - kKey0))]);
  }
  if (key >= kKeyA && key <= kKeyA + 25) {
    return ZeroTerminated(&kRangeNames.Characters[static_cast<size_t>(2 * (10 + key - kKeyA))]);
  }
  if (key >= kKeyNumpad0 && key <= kKeyNumpad0 + 9) {
    return ZeroTerminated(kRangeNames.Numpad[static_cast<size_t>(key - kKeyNumpad0)].data());
  }
  if (key >= kKeyF1 && key < kKeyF1 + 24) {
    return ZeroTerminated(kRangeNames.Function[static_cast<size_t>(key - kKeyF1)].data());
  }
  for (const TKeyNameEntry& entry : kNamedKeys) {
    if (entry.Key == key) return entry.Name;
  }
  switch (key) {
    case kKeyCtrl:
      return u"Ctrl";
    case kKeyAlt:
      return u"Alt";
    default:
      return {};
  }
}

TShortCut ShortCut(TKeyCode key, TShiftState shift) {
  // A larger code would spill into the modifier bits. Ctrl with Left packs to 0x4000 | 0x25 =
  // 0x4025.
  if (key > 0xFF) return 0;
  TShortCut result = key;
  if (shift.Contains(TShift::Shift)) result |= scShift;
  if (shift.Contains(TShift::Ctrl)) result |= scCtrl;
  if (shift.Contains(TShift::Alt)) result |= scAlt;
  if (shift.Contains(TShift::Meta)) result |= scMeta;
  return result;
}

void ShortCutToKey(TShortCut shortCut, TKeyCode& key, TShiftState& shift) {
  key = static_cast<TKeyCode>(shortCut & 0xFF);
  // The caller's set is replaced, not added to. Bits 8 to 11 of the shortcut belong to no modifier
  // and are ignored.
  shift = TShiftState();
  if ((shortCut & scShift) != 0) shift.Include(TShift::Shift);
  if ((shortCut & scCtrl) != 0) shift.Include(TShift::Ctrl);
  if ((shortCut & scAlt) != 0) shift.Include(TShift::Alt);
  if ((shortCut & scMeta) != 0) shift.Include(TShift::Meta);
}

std::u16string ShortCutToText(TShortCut shortCut) {
  const std::u16string_view name = KeyName(static_cast<TKeyCode>(shortCut & 0xFF));
  // A nameless key gives no text at all, even with modifiers set, so a bare "Ctrl+" is never
  // written.
  if (name.empty()) return {};
  std::u16string text;
  for (const TModifierPrefix& prefix : kPrefixes) {
    if ((shortCut & prefix.Bit) != 0) text += prefix.Text;
  }
  text += name;
  return text;
}

TShortCut TextToShortCut(std::u16string_view text) {
  TShortCut modifiers = 0;
  // A prefix is only taken while something follows it, so that a key named
  // like a prefix's first part still reads.
  bool found = true;
  // Passes repeat because prefixes may come in any order. For "ctrl+shift+a" the first pass tries
  // Shift+ in vain and takes Ctrl+, the second takes Shift+, and the third finds nothing, leaving
  // "a" and the result 0x6041. Each successful pass shortens the text, so the loop ends.
  while (found) {
    found = false;
    for (const TModifierPrefix& prefix : kPrefixes) {
      if (text.size() > prefix.Text.size() &&
          SameIgnoringAsciiCase(text.substr(0, prefix.Text.size()), prefix.Text)) {
        modifiers |= prefix.Bit;
        text.remove_prefix(prefix.Text.size());
        found = true;
      }
    }
  }
  const TKeyCode key = KeyFromName(text);
  // An unknown key discards the modifiers already read, so the result is never a shortcut made of
  // modifiers alone.
  if (key == 0) return 0;
  return static_cast<TShortCut>(key | modifiers);
}

}  // namespace platform
