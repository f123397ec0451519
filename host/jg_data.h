// TJGdata: the drawing state of one run of an external transformation and the command writer
// that answers the host. Reading (jg_reader.cpp), attribute commands and the file writer
// (jg_writer.cpp), entity commands (jg_entity_commands.cpp), re-sending read entities
// (jg_resend.cpp) and in-memory appends (jg_appends.cpp) are members of this one class because
// they share its attribute state (the w_ fields).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/jww_records.h"
#include "io/large_pages.h"
#include "io/line_buffer.h"
#include "util/file_result.h"

namespace dimline {

// The arrays of the read entities: a std::vector of the record whose allocator is the library's
// own, since a large selection fills them with millions of records. Its size() is its kind's
// count, so it is indexed, iterated and copied as any vector (its room grows by blocks of 1000
// records). Copy one into a plain vector with its begin and end (or assign); the allocator's name
// is no part of the interface.
template <class Record>
using EntityArray = std::vector<Record, detail::LargePageAllocator<Record>>;

namespace detail {
struct TJGdataAccess;

// The command writer's record of what is in force, with everything else its commands change
// besides the output buffer: the attribute state (the w_ fields, which the reader and the appends
// share), the polyline it collects, the latch of a refused allocation and the count of dropped
// entities. One value, so that a trial (TJGdata::Trial) keeps it whole and puts it back, and a
// field added here is kept with the rest. TJGdata holds it as a private base and makes the fields
// its users read public again under their own names.
struct WriterRecord {
  // While a flag is set its kind has no value in force: the reader takes the next value over as
  // the host's current one, the writer sends the next command of that kind whatever value it
  // recorded. The defaults are set by S_Init (the writer's record of what is in force) and
  // DataInit (the rest), which the constructor runs.
  bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid;
  bool w_FlgMjs, w_FlgMbs, w_FlgFont, w_FlgPCol, w_FlgSCol;
  int32_t w_IPNo;  // IPNo for the next entity
  int32_t w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid;
  int32_t w_Mjs;                  // text style; 0 is the free style
  double w_MjsW, w_MjsH, w_MjsD;  // free style width, height, spacing
  int32_t w_MjsC;                 // free style colour
  int32_t w_Mbs;                  // "cc" code 0..8
  std::u16string w_Font;          // font name as sent, "<...>"
  int32_t w_Attr;                 // attribute bits for the next entity
  int32_t w_CrvNo;                // "pl" groups begun so far
  bool w_CrvFl;                   // inside a "pl" group
  bool w_DimFl;                   // inside a "msg" group
  int32_t w_PtCol;                // point colour
  int32_t w_SlCol;                // fill colour, RGB

  int32_t t_PLineN;
  std::vector<TJwwPLine> t_PLine;  // polyline segments collected

  // The memory of a command was refused: no command sends anything more, and SaveTempFile
  // fails. Only DataInit clears it.
  bool t_Refused;
  // Entities the entity commands have dropped so far, which S_EntAll counts as not sent.
  int32_t t_DroppedN;
  // What the commands did not send since S_Init.
  std::vector<TJwwNotSent> t_NotSent;
};

}  // namespace detail

class TJGdata : private detail::WriterRecord {
 public:
  TJGdata();  // runs DataInit
  ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // --- Attribute state shared by the reader, the appends and the command writer
  // (detail::WriterRecord says what each field holds), and the polyline collected.
  using WriterRecord::t_PLine;
  using WriterRecord::t_PLineN;
  using WriterRecord::w_Attr;
  using WriterRecord::w_Col;
  using WriterRecord::w_CrvFl;
  using WriterRecord::w_CrvNo;
  using WriterRecord::w_DimFl;
  using WriterRecord::w_FlgCol;
  using WriterRecord::w_FlgFont;
  using WriterRecord::w_FlgLay;
  using WriterRecord::w_FlgLGrp;
  using WriterRecord::w_FlgLtp;
  using WriterRecord::w_FlgMbs;
  using WriterRecord::w_FlgMjs;
  using WriterRecord::w_FlgPCol;
  using WriterRecord::w_FlgSCol;
  using WriterRecord::w_FlgWid;
  using WriterRecord::w_Font;
  using WriterRecord::w_IPNo;
  using WriterRecord::w_Lay;
  using WriterRecord::w_LGrp;
  using WriterRecord::w_Ltp;
  using WriterRecord::w_Mbs;
  using WriterRecord::w_Mjs;
  using WriterRecord::w_MjsC;
  using WriterRecord::w_MjsD;
  using WriterRecord::w_MjsH;
  using WriterRecord::w_MjsW;
  using WriterRecord::w_PtCol;
  using WriterRecord::w_SlCol;
  using WriterRecord::w_Wid;

  // --- The host's settings and the selection. DataInit, which the constructor runs, gives every
  // field its default, so that a cleared state and a new one are alike.
  bool MojiCode;             // the exchange file was UTF-8; the answer is written in UTF-8 too
  double Jikukaku;           // axis angle ("hk")
  std::u16string ZumenFile;  // drawing file name ("file=")
  std::array<double, 16> LGrpScale;       // scale denominators per layer group ("hs")
  double ZumenXsize, ZumenYsize;          // sheet size ("hzs"), mm on paper
  TextStyleTable Mojisyu;                 // text styles No1..No10; element 0 unused
  std::array<int32_t, 356> RGB{};         // values of the "hrgb" line; DataInit keeps them
  bool Zusun;                             // the input held "bz"
  double AreaX1, AreaY1, AreaX2, AreaY2;  // "hn"
  // The host's current settings, from the first line of each kind in the file: layer group
  // ("lg"), layer ("ly"), colour ("lc"), line type ("lt"), width ("lw").
  int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid;
  int32_t CurMjs;                        // text style ("cn"); 0 the free style below
  double CurMjsW, CurMjsH, CurMjsD;      // free style width, height, spacing (mm on paper)
  int32_t CurMjsC;                       // free style colour
  std::u16string CurFont;                // font ("cn\"$<...>"); empty when none was sent
  std::vector<TJwwIndPoint> IPoints;     // 100 elements, 1..99 used ("hp")
  int32_t IPointN;                       // "hp" lines read
  bool WidF;                             // the input held an "lw" line
  std::vector<int32_t> LGrpStat;         // 16 layer-group states ("lg" second number)
  std::vector<std::u16string> LGrpName;  // 16 layer-group names ("lgn")
  std::vector<int32_t> LayStat;          // 256 layer states ("ly"), index LGrp*16+Lay
  std::vector<std::u16string> LayName;   // 256 layer names ("lyn"), same index

  // The selection: for each kind a count and an array of that many records, in the order stored.
  int32_t EntN;                  // entities of every kind
  EntityArray<TJwwEntNo> EntNo;  // every stored entity in the order stored
  int32_t EntLineN;
  EntityArray<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // line of the dimension being read; not an entity of its own
  int32_t EntCircN;
  EntityArray<TJwwEntCircle> EntCirc;
  int32_t EntArcN;
  EntityArray<TJwwEntArc> EntArc;
  int32_t EntTextN;
  EntityArray<TJwwEntText> EntText;
  int32_t EntPntN;
  EntityArray<TJwwEntPnt> EntPnt;
  int32_t EntMarkN;
  EntityArray<TJwwEntMark> EntMark;
  int32_t EntDimN;
  EntityArray<TJwwEntDim> EntDim;
  int32_t EntBlkN;
  EntityArray<TJwwEntBlk> EntBlk;
  int32_t EntSld2N;
  EntityArray<TJwwEntSld2> EntSld2;
  int32_t EntSld3N;
  EntityArray<TJwwEntSld3> EntSld3;
  int32_t EntSld4N;
  EntityArray<TJwwEntSld4> EntSld4;
  int32_t EntSldCN;
  EntityArray<TJwwEntSldC> EntSldC;
  int32_t EntSldEN;
  EntityArray<TJwwEntSldC> EntSldE;
  int32_t EntSldON;
  EntityArray<TJwwEntSldD> EntSldO;
  int32_t EntSldGN;
  EntityArray<TJwwEntSldD> EntSldG;

  int32_t aCol;   // display colour of the last append colour setter
  int32_t aSCol;  // display colour of the last append fill setter

  // --- Drawing state. None of these reports a failure.
  // Sets every field to its default: no entity, scales 1, text styles 3 x 3 mm in colour 2, the
  // host's current settings layer group 0, layer 0, colour 1, line type 1, style No1; nothing
  // sent and no refusal of memory kept.
  void DataInit();
  // Releases the storage of the tables, the entity arrays and the buffers; every count becomes 0
  // with its array. Reading (OpenTempFile) or DataInit makes the tables whole again.
  void DataFree();
  // Appends the entry (kind code a_yn, index a_no) to the order list EntNo and counts it in EntN;
  // nothing when its memory is refused, which is kept as for a command.
  void SetEntNo(int32_t a_yn, int32_t a_no);
  // Fills `at` from the attributes in force: w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Attr.
  void SetEntAttr(TJwwEntAttr& at) const;
  // Copies all seven fields of a2 into a1.
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  // Gives a text the "cc" code and style in force: the size and colour of style No1..No10, or of
  // the free style otherwise. The reader and the appends stamp texts alike.
  void SetTextStyle(TJwwEntText& t) const;
  // A style outside 0..10 stands for the host's current style, with the host's free-style values
  // when that is the free style. The writer and the appends resolve styles alike.
  void ResolveTextStyle(int32_t& mjs, double& mw, double& mh, double& md, int32_t& col) const;
  // A width of -1 stands for the host's current width; one outside 0..30000 becomes 0. The
  // writer and the appends resolve widths alike.
  int32_t ResolveWidth(int32_t wid) const {
    if (wid == -1) wid = CurWid;
    return (wid < 0 || wid > 30000) ? 0 : wid;
  }

  // --- Reader. Reads the exchange file `fn` (a full or relative path): the host's settings, the
  // indicated points and the selection. It starts afresh (DataInit), so that an instance read
  // before holds the new file alone, and nothing sent before is kept. A UTF-8 or UTF-16 byte-order
  // mark chooses that encoding, the system's ANSI code page reads a file without one; MojiCode
  // notes UTF-8. Returns true when the file was read and parsed; false, with the instance left at
  // its defaults, when it is missing, a folder, unreadable, over 2 GiB or holds bytes its
  // encoding rejects (the reason then names the first line that holds them, counted from 1),
  // and `result` then says why in a few words. Inside the file nothing fails:
  // an unknown line is skipped and a number that cannot be read counts as 0.
  bool OpenTempFile(const std::u16string& fn);
  bool OpenTempFile(const std::u16string& fn, FileResult& result);
  // The same for the content of an exchange file held in memory: `content` is read as
  // OpenTempFile reads the file's bytes; false when its encoding rejects it, or memory is
  // refused, and `result` then says why.
  bool OpenTempText(std::string_view content);
  bool OpenTempText(std::string_view content, FileResult& result);
  // The numbers among the fields of a line that the last read could not read and so took as 0,
  // as the format wants (letters, full-width digits, a value beyond any double or too small for
  // one): how many, and the line of the i-th of them, counted from 1 (0 for any other i). What
  // is read is the same either way; a spelling of zero ("0", "-0.0", "$0") is read, not counted.
  int32_t UnreadNumberN() const { return static_cast<int32_t>(t_UnreadLines.size()); }
  int32_t UnreadNumberLine(int32_t i) const {
    return i >= 0 && i < UnreadNumberN() ? t_UnreadLines[static_cast<size_t>(i)] : 0;
  }

  // --- Command writer. Each command appends one line to t_Mem; SaveTempFile writes them. An
  // attribute command goes out only while its kind has no value in force or the value differs
  // from the one recorded. Layers, colour, line type and width make that check here, where every
  // re-sent entity passes, so that the commands not sent cost no call. A `mode` of 1 takes
  // colours and line types as indices of the host's choice lists (GetColorItems,
  // GetLtypeItems); any other mode as the host's own numbers. No command reports a failure or
  // throws: a command whose memory the system refuses sends nothing further, nor does any
  // command after it, and SaveTempFile then fails, leaving the host's file as it was.
  // The command lines sent so far, and line i of them (0 to SentLineN() - 1) as the text it
  // holds; empty for any other i.
  int32_t SentLineN() const { return t_MemN; }
  std::u16string SentLine(int32_t i) const;
  // Appends `s` as one line of its own, unexamined; "hd" first makes the host replace the
  // selection with the answer.
  void SendMem(std::u16string_view s);
  // Forgets what was sent: the next attribute command of each kind goes out whatever its value.
  // Call it once after reading, before the first command.
  void S_Init();
  // Sends "h#" and the comment `s`.
  void S_Comment(std::u16string_view s);
  // Sends the host's area "hn" AreaX1 AreaY1 AreaX2 AreaY2 back; nothing when one of them is not
  // a finite number.
  void S_Area();
  // Layer group 0..15 ("lg", in hexadecimal); sending it makes the next S_Lay go out as well.
  void S_LGrp(int32_t lgrp) {
    if (w_FlgLGrp || lgrp != w_LGrp) SendLGrp(lgrp);
  }
  // Layer 0..15 within the group ("ly", in hexadecimal).
  void S_Lay(int32_t lay) {
    if (w_FlgLay || lay != w_Lay) SendLay(lay);
  }
  // Colour number ("lc"): 1..9 the pens, 101..116 the extra colours, 10 the fill colour.
  void S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (w_FlgCol || col != w_Col) SendCol(col);
  }
  // Line-type number ("lt").
  void S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    if (w_FlgLtp || ltp != w_Ltp) SendLtp(ltp);
  }
  // Line width ("lw") 0..30000, -1 the host's current one, anything else 0. Widths are sent
  // only when the host's own file carried them (WidF).
  void S_Wid(int32_t wid) {
    if (!WidF) return;
    wid = ResolveWidth(wid);
    if (w_FlgWid || wid != w_Wid) SendWid(wid);
  }
  // Text style ("cn"): 1..10 the styles No1..No10; 0 a free style of character width mw, height
  // mh and spacing md (mm on paper) in colour col; any other number the host's current style. A
  // free style whose width, height or spacing the host could not read (as for the entity
  // commands) sends nothing, entered in NotSent as kind 0.
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  // The "cc" code 0..8 of the texts that follow (their reference point); any other number 0.
  void S_Mbs(int32_t mbs);
  // Font of the texts that follow, as "<name>"; empty or "<>" the host's current font.
  void S_Font(std::u16string_view fnt);
  // Point colour ("pn") of points and markers.
  void S_PCol(int32_t col, int32_t mode);
  // Fill colour of solids, an RGB value 0..16777215 (anything else 0); sends "lc10 " with it,
  // which also makes 10 the colour in force.
  void S_SCol(int32_t col);
  // Fill colour from its components 0..255 (anything else 0), "lc10 " r + 256*g + 65536*b.
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  // "z1".."z5" for the attribute bits 1, 2, 4, 8 and 16 of `att`, marking the next entity only;
  // 16 wins over 8. Most entities have none.
  void S_Attr(int32_t att) {
    if ((att & 0x1F) != 0) {
      S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
    }
  }
  // The same from five flags, or from five numbers where any non-zero one counts as set.
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
  // The colour number of entry `col` of the host's colour list: 1..9 themselves, 10.. 101..,
  // 0 or less the host's current colour.
  int32_t GetColorItems(int32_t col) const;
  // The line-type number of entry `ltp` of the host's line-type list: 1..9 themselves, 10..18
  // 11..19, 19.. 31.., 0 or less the host's current line type.
  int32_t GetLtypeItems(int32_t ltp) const;
  // The colour a colour number shows on screen, as RGB; 0 for a number that is no colour.
  static int32_t GetColorDisp(int32_t col);
  // Writes the lines sent, each ended by CR LF, as the exchange file `fn` (the single line "hq",
  // which draws nothing, when none was sent): UTF-8 with its byte-order mark when the host's file
  // was UTF-8, the ANSI code page otherwise ('?' for a character it cannot hold). The file is
  // replaced atomically, from a temporary file beside it; true when it was written, false when
  // not, and the file then keeps what it held, and `result` says why (a refusal of memory
  // included: nothing is thrown). When the memory of a command was refused before, the answer
  // is incomplete: nothing is written and `result` has outOfMemory set. The buffer stays as it
  // was.
  bool SaveTempFile(const std::u16string& fn);
  bool SaveTempFile(const std::u16string& fn, FileResult& result);

  // --- Entity commands: one entity each, in the attributes in force; coordinates are drawing
  // units as given, angles degrees, nothing is scaled. A degenerate entity (points within 1e-10
  // of each other, a radius or ratio of at most 1e-10, a null direction, a blank text) is
  // dropped, and so is one with a value the host could not read: not a finite number (NaN or
  // infinite coordinate, length, radius, ratio, angle or factor), or one so large that its
  // written form would read back as 0. Each drop is entered in NotSent with its reason.
  // A line from (x1, y1) to (x2, y2).
  void S_Line(double x1, double y1, double x2, double y2);
  // "pl" and "#": the lines sent between them form one polyline.
  void S_PLineStart();
  void S_PLineEnd();
  // Sends the segments collected by S_PLineSet: one as a plain line, more between "pl" and "#".
  void S_PLine();
  // Empties the collection of segments.
  void S_PLineReset();
  // Adds the segment (px1, py1)-(px2, py2) to the collection, unchecked.
  void S_PLineSet(double px1, double py1, double px2, double py2);
  // A point at (x, y), in the point colour.
  void S_Ten(double x, double y);
  // A point marker at (x, y): size factor bai (0 counts as 1), angle ang, code cod -7..11
  // (anything else -3).
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  // A circle of centre (x, y) and radius r.
  void S_Circle(double x, double y, double r);
  // An arc or ellipse of centre (x, y), radius r, start angle sa, arc angle ea, flattening h
  // (1 for a circle) and tilt ka.
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  // A text of kind `no` (0 "ch" .. 9 "c2", others "ch") from (x1, y1) in the direction of the
  // vector (x2, y2), reading `m` as given, in the text style, "cc" code and font in force.
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  // A dimension object: the line (lx1, ly1)-(lx2, ly2) and the value text `m` from (tx1, ty1) in
  // the direction (tx2, ty2); a blank `m` writes the line's length instead.
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  // Solids in the fill colour or colour in force: two points (a thick line), a triangle, a
  // quadrilateral (reduced to a triangle when two corners coincide).
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  // Circle and arc solids "sc" (code -1, 0, 5 or 100) and "se" (code 0 or 100): centre (x, y),
  // radius r, flattening h, tilt ka, arc angles sa and da.
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  // Ring solids "so" and "sg": as above with an inner radius ri above 1e-10 and below r - 1e-10.
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // --- Re-sending read entities: entity i (its index in the array of its kind, not tested)
  // with the attribute commands of its own layer group, layer, pen, text style and attribute
  // bits. An override argument replaces one of them: a1 layer group and a2 layer when 0..15;
  // colour, line type, width, text colour and "cc" code unless -1.
  // A line: a1 layer group, a2 layer, a3 colour, a4 line type, a5 width.
  void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  // A line of a polyline: opens "pl" when its group begins and closes it with "#" unless the
  // entity at position j + 1 of EntNo is the next line of the same group; `cn` is the group open
  // in the output (0 for none), which the caller keeps from call to call.
  void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                 int32_t a5);
  // A circle or arc, with the overrides of a line.
  void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  // A point or marker: a3 point colour, a5 width.
  void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  // A text: a3 text colour (a free style of the text's own size in that colour), a4 "cc" code.
  void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  // A dimension object: a3 to a5 the pen of its line, a6 text colour, a7 "cc" code.
  void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                int32_t a7);
  // Solids: a3 colour, a4 the fill colour used when a3 is 10, a5 width.
  void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  // Every stored entity in reading order ("bz" first when the host sent it), then the host's
  // current layer group and layer again: a1 layer group, a2 layer, a3 colour, a4 line type, a5
  // width, a6 text colour, a7 "cc" code, a8 fill colour. Returns how many stored entities it
  // could not send: the blocks, which no command sends, and the entities their command drops
  // ("sc" and "se" solids of a code S_SolidC and S_SolidD refuse, degenerate or non-finite
  // ones); the rest are sent all the same, and NotSent names each of them with its place in EntNo
  // and the reason. Escape held down discards the whole answer (StopJwwGaibu), and a refusal of
  // memory leaves it incomplete: then every entity counts.
  int32_t S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);
  // As S_EntAll, with the lines of each polyline group sent together between "pl" and "#" after
  // everything else.
  int32_t S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                    int32_t a7, int32_t a8);
  // Discards every line sent so far; the record of what is in force stays.
  void StopJwwGaibu();
  // What the commands did not send since S_Init, in the order they met it: every entity an
  // entity command dropped, with its kind and the reason (TJwwNotSent), every block S_EntAll and
  // S_EntAllp passed over, and every free text style S_Mjs did not send; an entity re-sent by the
  // S_Ent commands also names its index in its kind's array, and by S_EntAll and S_EntAllp its
  // position in EntNo. Entry i of NotSentN() entries; an entry of kind 0 and reason Degenerate
  // for any other i. After a stop or a refusal of memory, which no entity survives, the list
  // holds what was met before it.
  int32_t NotSentN() const { return static_cast<int32_t>(t_NotSent.size()); }
  TJwwNotSent NotSent(int32_t i) const {
    return i >= 0 && i < NotSentN() ? t_NotSent[static_cast<size_t>(i)] : TJwwNotSent{};
  }

  // --- Trial. Runs `run`, which sends commands (a whole answer, to see it before it is meant)
  // and may look at them (SentLine, AnswerBytes), and then takes back what they changed: the
  // writer's record of what is in force (the w_ fields and their flags), the polyline collected,
  // a refusal of memory met and the drops counted, the selected line EntLine[0], which a command
  // may lengthen in place, and the output: during the trial it holds only the lines the trial
  // sends, afterwards the lines sent before, as they were. Returns false, without running `run`,
  // when the memory to keep them is refused; putting them back needs none, and happens when
  // `run` throws as well. Reading a file (OpenTempFile) or DataInit inside a trial is not
  // taken back.
  template <class Run>
  bool Trial(Run&& run) {
    TrialKept kept;
    if (!BeginTrial(kept)) return false;
    const struct PutBack {
      TJGdata& d;
      TrialKept& kept;
      ~PutBack() { d.EndTrial(kept); }
    } putBack{*this, kept};
    std::forward<Run>(run)();
    return true;
  }

  // --- Appends to the in-memory drawing state: records added as if the host had sent them, so
  // that S_EntAll and S_EntAllp send them with the rest. The setters choose the attributes the
  // next records get (without sending anything); they take the arguments of the S_ commands of
  // the same name. An append whose shape is degenerate (as for the entity commands) stores
  // nothing. The overloads with `at` give the record those attributes instead.
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  // Also sets aCol to the colour's display colour.
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int32_t col, int32_t mode);
  // Fill colours; also set aSCol to the display colour.
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  // Attribute bits 1, 2, 4, 8, 16 for every record appended until the next call; 16 wins over 8.
  void A_Attr(int32_t att);

  // A line from (ax1, ay1) to (ax2, ay2).
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  // A point at (ax, ay), in the point colour.
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  // A point marker: size factor abai (0 counts as 1), angle aang, code acod (-3 outside -7..11).
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod);
  // A circle of centre (ax, ay) and radius ar.
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  // An arc: centre, radius ar, start angle asa, arc angle aea, flattening ah (0 counts as 1),
  // tilt aka.
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  // A text of kind ano (0..9, others 0) from (ax1, ay1) in the direction (ax2, ay2), in the text
  // style, "cc" code and font in force.
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  // A dimension object, as S_Dim: a blank value text becomes the line's length.
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
  // Solids in the fill colour in force, as S_Solid2 to S_SolidG take them.
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                double asa, double ada, double ari);

 private:
  friend struct detail::TJGdataAccess;

  // The command lines collected for output: t_MemN of them, in a buffer whose size() is t_MemN
  // rounded up to whole thousands, the lines past t_MemN empty. Both are emptied together.
  int32_t t_MemN;
  detail::LineBuffer t_Mem;
  // The line of each number the reader could not read, counted from 1.
  std::vector<int32_t> t_UnreadLines;
  // The entity being re-sent, which an entity command that drops it names in its entry of what
  // was not sent (kind 0 while none is).
  TJwwNotSent t_Resending;

  void ReleaseEntities();

  // What a trial keeps while it runs.
  struct TrialKept {
    detail::WriterRecord writer{};
    TJwwEntLine selected{};
    bool hasSelected = false;
    int32_t memN = 0;
    detail::LineBuffer mem;
  };
  // Copies the record and the selected line into `kept` and moves the output there; false, with
  // nothing changed, when memory is refused.
  bool BeginTrial(TrialKept& kept) noexcept;
  // Moves everything kept back.
  void EndTrial(TrialKept& kept) noexcept;
  // Room at the end of the output buffer for a command line of at most `bytes` bytes (texts as
  // WriteUnits writes them): the line is written there in place and then sent by SendWritten,
  // which takes its end.
  char* LineRoom(size_t bytes) { return t_Mem.Room(bytes); }
  void SendWritten(char* end);
  // SendWritten for a line of keywords and numbers only, which needs no blanking. Most lines of
  // a large answer are such lines, so this and the counting are inline.
  void SendPlain(char* end) {
    CountLine();
    t_Mem.ClosePlain(end);
  }
  // Counts the line about to be written. Every command line passes here. The buffer's length is
  // t_MemN rounded up to a multiple of 1000, so it grows by a block of 1000 lines when the count
  // passes it; a refusal of that memory throws before anything is counted.
  void CountLine() {
    const auto n = static_cast<size_t>(t_MemN) + 1;
    if (n > t_Mem.size()) t_Mem.resize(n + 999);
    t_MemN = static_cast<int32_t>(n);
  }
  // Adds an entry to the list of what was not sent: kind `yn` (0 for a text style) unless an
  // entity is being re-sent, which names itself.
  void NoteNotSent(int32_t yn, NotSentReason reason);
  // Sends a line of one keyword of the program's own, as SendMem does with any text.
  void SendKeyword(std::u16string_view keyword);
  // Sends the keyword followed by the number in decimal.
  void SendKeywordInt(std::u16string_view keyword, int32_t value);
  // The attribute commands once it is known that they go out: each sends its line and records
  // the value as in force.
  void SendLGrp(int32_t lgrp);
  void SendLay(int32_t lay);
  void SendCol(int32_t col);
  void SendLtp(int32_t ltp);
  void SendWid(int32_t wid);
};

}  // namespace dimline
