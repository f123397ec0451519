// TJGdata: the drawing state of one run of an external transformation and the command writer
// that answers the host. Reading (jg_reader.cpp), attribute commands and the file writer
// (jg_writer.cpp), entity commands (jg_entity_commands.cpp), re-sending read entities
// (jg_resend.cpp) and in-memory appends (jg_appends.cpp) are members of this one class because
// they share its attribute state (the w_ fields).
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/draw_rules.h"
#include "host/jww_records.h"
#include "io/large_pages.h"
#include "io/line_buffer.h"
#include "util/file_result.h"

namespace dimline {

// The arrays of the read entities: a large selection fills them with millions of records.
template <class Record>
using EntityArray = std::vector<Record, LargePageAllocator<Record>>;

class TJGdata {
 public:
  TJGdata();  // runs DataInit
  ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // --- Attribute state shared by the reader, the appends and the command writer. While a flag
  // is set its kind has no value in force: the reader takes the next value over as the host's
  // current one, the writer sends the next command of that kind whatever value it recorded.
  // The defaults are set by S_Init (the writer's record of what is in force) and DataInit (the
  // rest), which the constructor runs.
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

  // --- The host's settings and the selection. DataInit, which the constructor runs, gives every
  // field its default, so that a cleared state and a new one are alike.
  bool MojiCode;             // the exchange file was UTF-8; the answer is written in UTF-8 too
  double Jikukaku;           // axis angle ("hk")
  std::u16string ZumenFile;  // drawing file name ("file=")
  std::array<double, 16> LGrpScale;       // scale denominators per layer group ("hs")
  double ZumenXsize, ZumenYsize;          // sheet size ("hzs")
  TextStyleTable Mojisyu;                 // text styles No1..No10; element 0 unused
  std::array<int32_t, 356> RGB{};         // values of the "hrgb" line; DataInit keeps them
  bool Zusun;                             // the input held "bz"
  double AreaX1, AreaY1, AreaX2, AreaY2;  // "hn"
  int32_t CurLGrp, CurLay, CurCol, CurLtp, CurWid;
  int32_t CurMjs;
  double CurMjsW, CurMjsH, CurMjsD;
  int32_t CurMjsC;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // 100 elements, 1..99 used ("hp")
  int32_t IPointN;
  bool WidF;                             // the input held an "lw" line
  std::vector<int32_t> LGrpStat;         // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int32_t> LayStat;          // 256, index LGrp*16+Lay
  std::vector<std::u16string> LayName;   // 256

  int32_t EntN;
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

  // The command lines collected for output: t_MemN of them, in a buffer whose size() is t_MemN
  // rounded up to whole thousands, the lines past t_MemN empty. Both are emptied together.
  int32_t t_MemN;
  LineBuffer t_Mem;
  int32_t t_PLineN;
  std::vector<TJwwPLine> t_PLine;  // polyline segments collected
  int32_t aCol;                    // display colour of the last append colour setter
  int32_t aSCol;                   // display colour of the last append fill setter

  // --- Drawing state.
  void DataInit();
  void DataFree();
  void SetEntNo(int32_t a_yn, int32_t a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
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

  // --- Reader. Returns true when the file was read and parsed; otherwise `result` says why
  // (missing, a folder, unreadable, too large, bytes its encoding rejects).
  bool OpenTempFile(const std::u16string& fn);
  bool OpenTempFile(const std::u16string& fn, FileResult& result);
  // Parses the content of an exchange file as OpenTempFile does once it has read it; false when
  // the file's encoding rejects its bytes (public for tests and fuzzing).
  bool ParseTempText(std::string_view bytes);
  // Parses one line as the reader does (public for tests and fuzzing).
  void ParseTempLine(std::u16string_view line);

  // --- Command writer. An attribute command goes out only while its kind has no value in force
  // or the value differs from the one recorded. Layers, colour, line type and width make that
  // check here, where every re-sent entity passes, so that the commands not sent cost no call.
  void SendMem(std::u16string_view s);
  void S_Init();
  void S_Comment(std::u16string_view s);
  void S_Area();
  void S_LGrp(int32_t lgrp) {
    if (w_FlgLGrp || lgrp != w_LGrp) SendLGrp(lgrp);
  }
  void S_Lay(int32_t lay) {
    if (w_FlgLay || lay != w_Lay) SendLay(lay);
  }
  void S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (w_FlgCol || col != w_Col) SendCol(col);
  }
  void S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    if (w_FlgLtp || ltp != w_Ltp) SendLtp(ltp);
  }
  // Widths are sent only when the host's own file carried them.
  void S_Wid(int32_t wid) {
    if (!WidF) return;
    wid = ResolveWidth(wid);
    if (w_FlgWid || wid != w_Wid) SendWid(wid);
  }
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  void S_Font(std::u16string_view fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  // "z1".."z5" for the attribute bits 1, 2, 4, 8 and 16 of `att`; most entities have none.
  void S_Attr(int32_t att) {
    if ((att & 0x1F) != 0) {
      S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
    }
  }
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
  int32_t GetColorItems(int32_t col) const;
  int32_t GetLtypeItems(int32_t ltp) const;
  static int32_t GetColorDisp(int32_t col);
  // Replaces the exchange file atomically; true when it was written. On failure the file keeps
  // what it held.
  bool SaveTempFile(const std::u16string& fn);

  // --- Entity commands.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // --- Re-sending read entities. Override arguments: see jg_resend.cpp.
  void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                 int32_t a5);
  void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
  void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                int32_t a7);
  void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
  void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8);
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8);
  void StopJwwGaibu();

  // --- Appends to the in-memory drawing state.
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);

  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(const TJwwEntAttr& at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
             double ah, double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, std::u16string_view m);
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
  void ReleaseEntities();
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
  // passes it.
  void CountLine() {
    const auto n = static_cast<size_t>(++t_MemN);
    if (n > t_Mem.size()) t_Mem.resize(n + 999);
    assert(t_Mem.written() == static_cast<size_t>(t_MemN) - 1);
  }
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

// The writer's initial font record, "<ＭＳ ゴシック>".
extern const std::u16string_view kDefaultFont;

}  // namespace dimline
