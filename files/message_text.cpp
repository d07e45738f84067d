/*
 * Turns arbitrary bytes into text that stays on one line. quote and printable both go through
 * appendEscaped, which copies printable ASCII and the sequences utf8Length accepts and escapes
 * everything else. isOneCleanLine relies on the same utf8Length, so it accepts what those two
 * produce. jsonParserMessage joins them: the repeated text is quoted short, the words around it
 * are kept whole.
 */
#include "files/message_text.h"

namespace files {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  // Read without a check, so `text` must not be empty. ASCII gives 0 as well; callers handle bytes
  // below 0x80 themselves.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned int lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length)
    return 0;
  // The mask leaves 0x1F, 0x0F or 0x07 of the lead byte for lengths 2, 3 and 4. C3 A9 starts with
  // 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  unsigned int code = lead & (0x3Fu >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (byte(k) & 0x3Fu);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // C1 controls (U+0080 to U+009F) move terminals as ESC does.
  const bool control = code >= 0x80 && code <= 0x9F;
  // `lowest` rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (code < lowest || code > 0x10FFFF || surrogate || control)
    return 0;
  return length;
}

// Appends `text` escaped, at most `longest` characters; returns whether all
// of it fitted.
bool appendEscaped(std::string &out, std::string_view text,
                   std::size_t longest) {
  static constexpr char hex[] = "0123456789abcdef";
  std::size_t shown = 0;
  while (!text.empty()) {
    // Tested only while text remains, so exactly `longest` characters still count as whole. An
    // escape counts as one character, however long it is written.
    if (shown == longest)
      return false;
    ++shown;
    const auto c = static_cast<unsigned char>(text.front());
    if (c >= 0x20 && c < 0x7F) {
      if (c == '"' || c == '\\')
        out += '\\';
      out += static_cast<char>(c);
      text.remove_prefix(1);
      continue;
    }
    if (const std::size_t length = c >= 0x80 ? utf8Length(text) : 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
      continue;
    }
    switch (c) {
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
    // One byte at a time, so decoding resumes at the very next byte.
    text.remove_prefix(1);
  }
  return true;
}

} // namespace

std::string quote(std::string_view text, std::size_t longest) {
  std::string out = "\"";
  const bool whole = appendEscaped(out, text, longest);
  out += whole ? "\"" : "\"...";
  return out;
}

std::string printable(std::string_view text) {
  std::string out;
  // A character takes at least one byte, so this limit never cuts.
  appendEscaped(out, text, text.size());
  return out;
}

bool isOneCleanLine(std::string_view message) {
  while (!message.empty()) {
    const auto c = static_cast<unsigned char>(message.front());
    std::size_t length = 1;
    if (c < 0x20 || c == 0x7F)
      return false;
    if (c >= 0x80 && (length = utf8Length(message)) == 0)
      return false;
    message.remove_prefix(length);
  }
  return true;
}

std::string jsonParserMessage(const std::exception &e) {
  std::string what = e.what();
  const auto bracket = what.find("] ");
  if (bracket != std::string::npos)
    what.erase(0, bracket + 2);
  const auto open = what.find('\'');
  // The last apostrophe, so that those inside the repeated text stay in the quoted part. With a
  // single one, `close` equals `open` and the message is only escaped.
  const auto close = what.rfind('\'');
  if (open == std::string::npos || close <= open)
    return printable(what);
  return printable(what.substr(0, open)) +
         quote(std::string_view(what).substr(open + 1, close - open - 1)) +
         printable(what.substr(close + 1));
}

} // namespace files
