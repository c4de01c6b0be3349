// The preview panels: one page of a print report on a scrolling control, drawn by the
// page renderer, with margin lines, column and row boundaries the user can drag.
#pragma once

#include "grid/control/GridOptions.h"
#include "grid/print/Qdprnpages.h"
#include "platform/controls/Controls.h"

#include <cstdint>
#include <memory>

namespace orvi {

class TQdPrnPrinter;

class TQdBasePreviewPanel : public TCustomControl {
  ORVI_CLASS(TQdBasePreviewPanel)
public:
  explicit TQdBasePreviewPanel(TComponent* AOwner = nullptr);
  ~TQdBasePreviewPanel() override;

  int32_t GetHorzMargin() const { return FHorzMargin; }
  void SetHorzMargin(int32_t Value) { FHorzMargin = Value; }
  int32_t GetVertMargin() const { return FVertMargin; }
  void SetVertMargin(int32_t Value) { FVertMargin = Value; }
  int32_t GetPageIndex() const { return FPageIndex; }
  virtual void SetPageIndex(int32_t Value);
  virtual int32_t GetPageHeight() const;
  virtual int32_t GetPageWidth() const;
  TQdPageLayout* GetPageLayout() const { return FPageLayout; }

  // The scroll position in pixels; the contents scroll by the change. Positions are
  // kept within 0 .. the scroll range less the bar's page, so the page end stays in view.
  int32_t GetLeftPos() const { return FLeftPos; }
  int32_t GetTopPos() const { return FTopPos; }
  void SetLeftPos(int32_t Value) { SetTopLeftPos({Value, FTopPos}); }
  void SetTopPos(int32_t Value) { SetTopLeftPos({FLeftPos, Value}); }
  void MoveTo(int32_t X, int32_t Y) { SetTopLeftPos({X, Y}); }
  void SetTopLeftPos(TPoint P);
  // Both bars from the page size, the margins and the client size.
  void UpdateScrollBars();

  void WndProc(TMessage& Message) override;

protected:
  void CreateWnd() override;
  void Resize() override;
  void SetPageLayout(TQdPageLayout* Layout);
  // A drawing over the contents (a drag line) that moving the window's pixels would
  // carry along: the window is then painted afresh on a scroll instead.
  virtual bool HasOverlay() const { return false; }
  // The largest position of a bar (0 when everything fits).
  int32_t MaxPos(bool Horz) const;
  int64_t ScrollRange(bool Horz) const;

private:
  int32_t FHorzMargin = 20;
  int32_t FVertMargin = 20;
  std::unique_ptr<TQdPageLayout> FOwnLayout;
  TQdPageLayout* FPageLayout;
  int32_t FPageIndex = 0;
  int32_t FLeftPos = 0;
  int32_t FTopPos = 0;

  void ScrollMessage(bool Horz, const TMessage& Message);
};

enum TQdPreivewHitTest : uint8_t { htNone, htMarginLine, htColLine, htRowLine };

class TQdReportPreviewPanel : public TQdBasePreviewPanel {
  ORVI_CLASS(TQdReportPreviewPanel)
public:
  explicit TQdReportPreviewPanel(TComponent* AOwner = nullptr);
  ~TQdReportPreviewPanel() override;

  TQdPrintReport* GetReport() const { return FReport; }
  void SetReport(TQdPrintReport* Value);
  TQdPrnPrinter* GetPrinter() const { return FPrinter; }
  // nullptr puts the panel's own renderer back.
  void SetPrinter(TQdPrnPrinter* Value);
  void SetPageIndex(int32_t Value) override;
  int32_t GetPageHeight() const override;
  int32_t GetPageWidth() const override;
  TQdPrintPage* GetCurPage() const;
  TPoint ClientToPage(int32_t X, int32_t Y) const {
    return {X + GetLeftPos() - GetHorzMargin(), Y + GetTopPos() - GetVertMargin()};
  }

  // The line under a page point: its kind, its index (a margin side, a page column or
  // row) and its page coordinate.
  struct THit {
    TQdPreivewHitTest Kind = htNone;
    int32_t Index = 0;
    int32_t Pos = 0;
  };
  THit HitTest(int32_t X, int32_t Y) const;
  bool IsHitTestHorzLine(const THit& Hit) const;
  bool GetDragging() const { return FDragging; }

  // Fit to window: the report's resolution scaled so that the page fits the client
  // area less 20 pixels round it, centred; off puts back the resolution saved when it
  // went on. Zoom steps (25 .. 400 per cent of that same resolution) keep the page
  // point under Anchor (client pixels) where it was.
  bool GetFitToWindow() const { return FFitToWindow; }
  void SetFitToWindow(bool Value);
  int32_t GetZoom() const { return FZoom; }
  void SetZoom(int32_t Percent, TPoint Anchor);
  void SetZoom(int32_t Percent) { SetZoom(Percent, {ClientWidth() / 2, ClientHeight() / 2}); }
  // The page centred in the client area, with at least 20 pixels of background round it.
  void CenterPage();

  TNotifyEvent OnChange;
  // The user turned the page with a key (Page Up, Page Down, Home, End).
  TNotifyEvent OnPageTurn;

protected:
  void Paint() override;
  void DrawPageShadow(TCanvas* Canvas);
  void Changed();
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DrawDragLine();
  void CancelDrag();
  bool HasOverlay() const override { return FDragging; }

public:
  void WndProc(TMessage& Message) override;

private:
  TQdPrintReport* FReport = nullptr;
  TQdPrnPrinter* FPrinter;
  std::unique_ptr<TQdPrnPrinter> FOwnPrinter;
  THit FHit;
  bool FDragging = false;
  TPoint FDragPos;
  int32_t FDragOffset = 0;
  bool FDragHorz = false;
  // The other edge of a dragged column or row, drawn while dragging; -1: none.
  int32_t FRefLinePos = -1;
  bool FFitToWindow = false;
  int32_t FZoom = 100;
  // The resolution fit to window and the zoom steps start from; zero while neither is on.
  TSize FBaseResolution;

  TPoint ClampDragPos(TPoint P) const;
  // A dotted line across the page at page coordinate Pos, inverting what is there, on
  // a canvas whose origin is the page's.
  void DrawXorLineOn(TCanvas* Canvas, int32_t Pos, bool Horz) const;
  int32_t NextZoom(bool In) const;
  void StartDrag(const THit& Hit, TPoint P);
  void Drop(int32_t Delta);
  void DrawRefLine();
  void EndDragLines();
  void ApplyDrop(int32_t Delta);
  void TurnPage(int32_t Value);
  void ApplyResolution(TSize Resolution, TPoint Anchor);
};

class TOrviPreviewPanel : public TQdReportPreviewPanel {
  ORVI_CLASS(TOrviPreviewPanel)
public:
  using TQdReportPreviewPanel::TQdReportPreviewPanel;
};

class TQdPreviewPanel : public TOrviPreviewPanel {
  ORVI_CLASS(TQdPreviewPanel)
public:
  using TOrviPreviewPanel::TOrviPreviewPanel;
};

} // namespace orvi
