/*
 * Turns a Workbook description into the XML parts of an Office Open XML spreadsheet package, each
 * part given as a path and its text. WriteWorkbookParts writes the fixed parts first, then one
 * worksheet per sheet, then the shared string table. The sheets must be written before
 * sharedStrings.xml, because SheetRows fills the single SharedStrings that Part then writes out.
 * Sheet numbering ties the parts together: sheet N is worksheets/sheetN.xml, relationship rIdN and
 * sheetId N, and styles and shared strings take the next two relationship ids. Cell styles index
 * the fixed format table written by StylesPart.
 */
#include "core/classwork/workbook_parts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unordered_map>

namespace pelmora {
namespace {

constexpr std::string_view kXmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelations =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// The cell formats of styles.xml, in their order there: the default, then
// each at the top of its cell, plain, bold, wrapped, bold and wrapped.
std::size_t StyleIndex(const WorkbookCell& cell) {
  // Index 0 is the default format, so every written cell uses 1 to 4: plain 1, bold 2, wrapped 3,
  // bold and wrapped 4. This matches StylesPart's loop, which has wrap outside and bold inside.
  return 1 + (cell.Bold ? 1 : 0) + (cell.Wrap ? 2 : 0);
}

// XML's escapes, for element text and attribute values alike.
std::string Escaped(std::string_view text) {
  // Escaped values are always placed in double-quoted attributes here, so the apostrophe needs no
  // escape.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether text holds "_xHHHH_" at this place.
bool EscapeAt(std::string_view text, std::size_t at) {
  // The size check rejects a place with fewer than seven characters left, so the reads below stay
  // inside the text. at must not be past the end.
  if (text.size() - at < 7 || text.substr(at, 2) != "_x" || text[at + 6] != '_') return false;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    if (!IsHexDigit(text[k])) return false;
  }
  return true;
}

std::string HexEscape(unsigned value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out = "_x";
  // Writes four hex digits, most significant first, so 0x1B gives "_x001B_".
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
  out.push_back('_');
  return out;
}

// The shortest text that reads back as the value: a whole number as its
// digits, any other with the fewest significant digits that give it back.
// (Emscripten's C++ library has no to_chars for double.)
std::string NumberText(double value) {
  // NaN and the infinities have no spreadsheet number, so they are written as 0.
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // A whole number below 1e15 in size prints exactly with %.0f: 42.0 gives "42", where %g with one
  // digit would give "4e+01".
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  // Tries one significant digit, then two and so on, and stops at the first text that strtod reads
  // back as the same double. 0.1 stops at one digit, and 1.0/3 needs sixteen.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// A text as an element's content, its blanks kept where XML would trim them.
std::string TextElement(std::string_view tag, std::string_view text) {
  // Only the first and last characters are checked. A text that starts or ends with a space, tab
  // or newline is marked xml:space="preserve" so readers keep those blanks.
  const bool blankEnds =
      !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                        text.back() == '\t' || text.front() == '\n' || text.back() == '\n');
  std::string out = "<" + std::string(tag);
  if (blankEnds) out += " xml:space=\"preserve\"";
  return out + ">" + Escaped(text) + "</" + std::string(tag) + ">";
}

// A sheet's name inside a formula: in quotes, its own quotes doubled.
std::string QuotedSheetName(std::string_view name) {
  // The quotes are always added, even where a name would not need them, so a'b becomes 'a''b'.
  std::string out = "'";
  for (const char c : name) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

std::string Iso8601(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // The time is broken down in UTC to match the Z suffix, so 0 seconds gives 1970-01-01T00:00:00Z.
  gmtime_r(&time, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buffer;
}

// The texts of all sheets, each once, in the order first met.
class SharedStrings {
 public:
  std::size_t Index(const std::string& text) {
    // count_ counts every use, while uniqueCount counts distinct texts. try_emplace gives a
    // repeated text its first index.
    ++count_;
    const auto [at, added] = index_.try_emplace(text, texts_.size());
    if (added) texts_.push_back(text);
    return at->second;
  }
  std::string Part() const {
    std::string out(kXmlHead);
    out += "<sst xmlns=\"" + std::string(kMainNamespace) + "\" count=\"" + std::to_string(count_) +
           "\" uniqueCount=\"" + std::to_string(texts_.size()) + "\">";
    // Each text is stored through StoredSheetText, so control characters and literal _xHHHH_ runs
    // are written as escapes.
    for (const std::string& text : texts_)
      out += "<si>" + TextElement("t", StoredSheetText(text)) + "</si>";
    return out + "</sst>";
  }

 private:
  std::vector<std::string> texts_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t count_ = 0;
};

std::size_t ColumnCount(const WorkbookSheet& sheet) {
  std::size_t columns = sheet.ColumnWidths.size();
  // A sheet's width is the widest of its rows and of its set column widths, so a width set for a
  // column with no cells still counts.
  for (const auto& row : sheet.Rows) columns = std::max(columns, row.size());
  return columns;
}

std::string SheetView(const WorkbookSheet& sheet, bool selected) {
  std::string out = "<sheetViews><sheetView";
  if (selected) out += " tabSelected=\"1\"";
  out += " workbookViewId=\"0\"";
  const std::size_t rows = sheet.FrozenRows;
  const std::size_t columns = sheet.FrozenColumns;
  // With nothing frozen the view has no pane element.
  if (rows == 0 && columns == 0) return out + "/></sheetViews>";
  // The first unfrozen cell is the pane's top-left cell: 1 frozen row and 2 frozen columns give
  // C2.
  const std::string topLeft = CellName(rows, columns);
  out += "><pane";
  if (columns > 0) out += " xSplit=\"" + std::to_string(columns) + "\"";
  if (rows > 0) out += " ySplit=\"" + std::to_string(rows) + "\"";
  // The active pane is the part that scrolls: bottom-right with both splits, bottom-left with rows
  // only, and top-right with columns only.
  std::string active = rows > 0 && columns > 0 ? "bottomRight"
                       : rows > 0              ? "bottomLeft"
                                               : "topRight";
  out += " topLeftCell=\"" + topLeft + "\" activePane=\"" + active + "\" state=\"frozen\"/>";
  out += "<selection pane=\"" + active + "\" activeCell=\"" + topLeft + "\" sqref=\"" + topLeft +
         "\"/>";
  return out + "</sheetView></sheetViews>";
}

std::string Columns(const WorkbookSheet& sheet) {
  if (sheet.ColumnWidths.empty()) return {};
  std::string out = "<cols>";
  for (std::size_t c = 0; c < sheet.ColumnWidths.size(); ++c) {
    // Columns in cols count from 1, with one col element per set width.
    const std::string at = std::to_string(c + 1);
    out += "<col min=\"" + at + "\" max=\"" + at + "\" width=\"" +
           NumberText(StoredColumnWidth(sheet.ColumnWidths[c])) + "\" customWidth=\"1\"/>";
  }
  return out + "</cols>";
}

std::string SheetRows(const WorkbookSheet& sheet, SharedStrings& strings) {
  std::string out = "<sheetData>";
  // Rows run to the longer of Rows and RowHeights, so a height can be given for a row that has no
  // cells.
  const std::size_t rows = std::max(sheet.Rows.size(), sheet.RowHeights.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const double height = r < sheet.RowHeights.size() ? sheet.RowHeights[r] : 0;
    const bool hasCells = r < sheet.Rows.size() && !sheet.Rows[r].empty();
    // A row with neither cells nor a positive height is left out. Row numbers come from r, so the
    // rows after it keep their place.
    if (!hasCells && height <= 0) continue;
    out += "<row r=\"" + std::to_string(r + 1) + "\"";
    if (height > 0) out += " ht=\"" + NumberText(height) + "\" customHeight=\"1\"";
    out += ">";
    if (hasCells) {
      const auto& cells = sheet.Rows[r];
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const WorkbookCell& cell = cells[c];
        // Empty cells are left out, but c still advances, so the next cell's reference keeps its
        // own column.
        if (cell.Type == CellType::Empty) continue;
        out += "<c r=\"" + CellName(r, c) + "\" s=\"" + std::to_string(StyleIndex(cell)) + "\"";
        if (cell.Type == CellType::Text) {
          // A text cell holds an index into the shared string table instead of the text itself.
          out += " t=\"s\"><v>" + std::to_string(strings.Index(cell.Text)) + "</v></c>";
        } else {
          out += "><v>" + NumberText(cell.Number) + "</v></c>";
        }
      }
    }
    out += "</row>";
  }
  return out + "</sheetData>";
}

std::string PageSetupXml(const PageSetup& page) {
  std::string out =
      "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
      "footer=\"0.3\"/>";
  out += "<pageSetup paperSize=\"" + std::to_string(page.Paper) + "\"";
  out += std::string(" orientation=\"") + (page.Landscape ? "landscape" : "portrait") + "\"";
  out += " fitToWidth=\"" + std::to_string(page.FitWidth) + "\" fitToHeight=\"" +
         std::to_string(page.FitHeight) + "\"/>";
  // headerFooter is written only when there is a header or a footer.
  if (page.Header.empty() && page.Footer.empty()) return out;
  out += "<headerFooter>";
  if (!page.Header.empty()) out += TextElement("oddHeader", page.Header);
  if (!page.Footer.empty()) out += TextElement("oddFooter", page.Footer);
  return out + "</headerFooter>";
}

std::string SheetPart(const WorkbookSheet& sheet, bool selected, SharedStrings& strings) {
  std::string out(kXmlHead);
  out += "<worksheet xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
         std::string(kRelationsNamespace) + "\">";
  out += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
  const std::size_t columns = ColumnCount(sheet);
  // The range uses Rows and ColumnCount only. With no rows or columns, or with one cell, it is
  // just A1, not A1:A1.
  const std::string last =
      CellName(sheet.Rows.empty() ? 0 : sheet.Rows.size() - 1, columns == 0 ? 0 : columns - 1);
  out += "<dimension ref=\"" + (last == "A1" ? last : "A1:" + last) + "\"/>";
  out += SheetView(sheet, selected);
  out += "<sheetFormatPr defaultRowHeight=\"15\"/>";
  out += Columns(sheet);
  out += SheetRows(sheet, strings);
  out += PageSetupXml(sheet.Page);
  return out + "</worksheet>";
}

std::string ContentTypes(std::size_t sheets) {
  std::string out(kXmlHead);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/docProps/app.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  // One override per sheet, numbered from 1 to match the worksheet part names in
  // WriteWorkbookParts.
  for (std::size_t s = 1; s <= sheets; ++s) {
    out += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(s) +
           ".xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out +=
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  return out + "</Types>";
}

std::string Relationship(std::size_t id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + std::string(type) +
         "\" Target=\"" + std::string(target) + "\"/>";
}

std::string PackageRelations() {
  std::string out(kXmlHead);
  out += "<Relationships xmlns=\"" + std::string(kPackageRelations) + "\">";
  out += Relationship(1, std::string(kRelationsNamespace) + "/officeDocument", "xl/workbook.xml");
  out += Relationship(
      2, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
      "docProps/core.xml");
  out += Relationship(3, std::string(kRelationsNamespace) + "/extended-properties",
                      "docProps/app.xml");
  return out + "</Relationships>";
}

std::string WorkbookRelations(std::size_t sheets) {
  std::string out(kXmlHead);
  out += "<Relationships xmlns=\"" + std::string(kPackageRelations) + "\">";
  // rId s points to worksheets/sheet s, the id that workbook.xml gives sheet s. Styles and shared
  // strings take sheets + 1 and sheets + 2, so no id repeats.
  for (std::size_t s = 1; s <= sheets; ++s) {
    out += Relationship(s, std::string(kRelationsNamespace) + "/worksheet",
                        "worksheets/sheet" + std::to_string(s) + ".xml");
  }
  out += Relationship(sheets + 1, std::string(kRelationsNamespace) + "/styles", "styles.xml");
  out += Relationship(sheets + 2, std::string(kRelationsNamespace) + "/sharedStrings",
                      "sharedStrings.xml");
  return out + "</Relationships>";
}

std::string WorkbookPartText(const Workbook& book) {
  std::string out(kXmlHead);
  out += "<workbook xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
         std::string(kRelationsNamespace) + "\">";
  out += "<workbookPr/><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
  for (std::size_t s = 0; s < book.Sheets.size(); ++s) {
    out += "<sheet name=\"" + Escaped(book.Sheets[s].Name) + "\" sheetId=\"" +
           std::to_string(s + 1) + "\" r:id=\"rId" + std::to_string(s + 1) + "\"/>";
  }
  out += "</sheets>";
  std::string names;
  for (std::size_t s = 0; s < book.Sheets.size(); ++s) {
    // A sheet that repeats title rows gets a print-titles name. localSheetId counts sheets from 0
    // while sheetId counts from 1, and 3 repeated rows give $1:$3.
    const std::size_t repeat = book.Sheets[s].Page.RepeatRows;
    if (repeat == 0) continue;
    names += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + std::to_string(s) +
             "\">" + Escaped(QuotedSheetName(book.Sheets[s].Name)) + "!$1:$" +
             std::to_string(repeat) + "</definedName>";
  }
  if (!names.empty()) out += "<definedNames>" + names + "</definedNames>";
  return out + "</workbook>";
}

std::string StylesPart() {
  std::string out(kXmlHead);
  out += "<styleSheet xmlns=\"" + std::string(kMainNamespace) + "\">";
  out +=
      "<fonts count=\"2\">"
      "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
      "borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"5\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  // With wrap outside and bold inside, this writes formats 1 to 4 in the order StyleIndex computes
  // them.
  for (const bool wrap : {false, true}) {
    for (const bool bold : {false, true}) {
      out += std::string("<xf numFmtId=\"0\" fontId=\"") + (bold ? "1" : "0") +
             "\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" + (bold ? " applyFont=\"1\"" : "") +
             " applyAlignment=\"1\"><alignment vertical=\"top\"" + (wrap ? " wrapText=\"1\"" : "") +
             "/></xf>";
    }
  }
  out +=
      "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
      "builtinId=\"0\"/></cellStyles>";
  return out + "</styleSheet>";
}

std::string CorePropertiesPart(const WorkbookProperties& properties) {
  // The created and modified times are the same value.
  const std::string when = Iso8601(properties.Created);
  std::string out(kXmlHead);
  out +=
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  if (!properties.Title.empty()) out += TextElement("dc:title", properties.Title);
  out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + when + "</dcterms:created>";
  out += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + when + "</dcterms:modified>";
  return out + "</cp:coreProperties>";
}

std::string AppPropertiesPart(const Workbook& book) {
  std::string out(kXmlHead);
  out +=
      "<Properties "
      "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<Application>Pelmora</Application><HeadingPairs><vt:vector size=\"2\" "
      "baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
      "<vt:variant><vt:i4>" +
      std::to_string(book.Sheets.size()) +
      "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" +
      std::to_string(book.Sheets.size()) + "\" baseType=\"lpstr\">";
  // Sheet names are listed in order, and their count matches the two size attributes above.
  for (const WorkbookSheet& sheet : book.Sheets) out += TextElement("vt:lpstr", sheet.Name);
  return out + "</vt:vector></TitlesOfParts></Properties>";
}

bool FitsSheets(const Workbook& book) {
  for (const WorkbookSheet& sheet : book.Sheets) {
    // One sheet past the row or column limit rejects the whole book.
    if (sheet.Rows.size() > kMaxSheetRows || sheet.RowHeights.size() > kMaxSheetRows ||
        ColumnCount(sheet) > kMaxSheetColumns) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<WorkbookPart>> WriteWorkbookParts(const Workbook& book) {
  // Returns nullopt before any part is built when a sheet is over the limits.
  if (!FitsSheets(book)) return std::nullopt;
  const std::size_t sheets = book.Sheets.size();
  std::vector<WorkbookPart> parts;
  parts.push_back({"[Content_Types].xml", ContentTypes(sheets)});
  parts.push_back({"_rels/.rels", PackageRelations()});
  parts.push_back({"docProps/app.xml", AppPropertiesPart(book)});
  parts.push_back({"docProps/core.xml", CorePropertiesPart(book.Properties)});
  parts.push_back({"xl/workbook.xml", WorkbookPartText(book)});
  parts.push_back({"xl/_rels/workbook.xml.rels", WorkbookRelations(sheets)});
  parts.push_back({"xl/styles.xml", StylesPart()});
  // One SharedStrings serves every sheet, so a text used on several sheets is stored once.
  SharedStrings strings;
  for (std::size_t s = 0; s < sheets; ++s) {
    // Only the first sheet is marked selected, which matches activeTab 0 in workbook.xml.
    parts.push_back({"xl/worksheets/sheet" + std::to_string(s + 1) + ".xml",
                     SheetPart(book.Sheets[s], s == 0, strings)});
  }
  // Written after every sheet, so it holds every text the sheets indexed.
  parts.push_back({"xl/sharedStrings.xml", strings.Part()});
  return parts;
}

std::string StoredSheetText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A literal _xHHHH_ would read back as the escaped character, so its underscore is written as
    // its own escape: "_x0041_" becomes "_x005F_x0041_".
    if (EscapeAt(text, i)) {
      out += "_x005F_";  // the "_" as its escape; "x0041_" follows as it is
      continue;
    }
    // Control bytes other than tab and newline are written as escapes: 0x01 gives "_x0001_" and a
    // carriage return gives "_x000D_".
    if (byte < 0x20 && byte != '\t' && byte != '\n') {
      out += HexEscape(byte);
      continue;
    }
    // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
    if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      // The third byte chooses between the two characters, and i then skips the two continuation
      // bytes already handled.
      out += HexEscape(static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
      i += 2;
      continue;
    }
    // Every other byte, including the rest of multibyte UTF-8, is copied unchanged.
    out.push_back(text[i]);
  }
  return out;
}

double StoredColumnWidth(double characters) {
  constexpr double kDigit = 7;
  constexpr double kPadding = 5;
  // A width of zero or less gives 0.
  if (characters <= 0) return 0;
  // A width under one character scales digit width and padding together. A wider one is rounded to
  // pixels and then gets the padding once: 10 characters give 70 + 5 = 75 pixels.
  const double pixels = characters < 1 ? std::floor(characters * (kDigit + kPadding) + 0.5)
                                       : std::floor(characters * kDigit + 0.5) + kPadding;
  // Pixels are turned back into characters, truncated to 1/256: 75 / 7 × 256 = 2742.86, floored to
  // 2742, gives 10.7109375.
  return std::floor(pixels / kDigit * 256.0) / 256.0;
}

std::string CellName(std::size_t row, std::size_t column) {
  std::string letters;
  // Column letters count in base 26 with A as 1 and no zero. Column index 26 gives c = 27, so the
  // last letter is A; then c becomes 1, which gives another A, so the name is AA.
  for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(row + 1);
}

}  // namespace pelmora
