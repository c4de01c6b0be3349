"""Prints what xlrd reads from an xls file, one fact a line, for the package's tests.

    xlrd_dump.py FILE
"""
import sys

import xlrd


def rgb(book, index):
    colour = book.colour_map.get(index)
    return "none" if colour is None else "%02x%02x%02x" % colour


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    print("sheets=%d" % book.nsheets)
    print("datemode=%d" % book.datemode)
    for s, sheet in enumerate(book.sheets()):
        print("sheet %d name=%s" % (s, sheet.name))
        print("sheet %d frozen=%d vsplit=%d hsplit=%d" % (
            s, sheet.panes_are_frozen, sheet.vert_split_pos, sheet.horz_split_pos))
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                kind = {1: "text", 2: "number", 3: "date", 4: "bool", 5: "error", 6: "blank"}[cell.ctype]
                value = repr(cell.value) if cell.ctype in (2, 3) else str(cell.value)
                print("cell %d %d %d %s %s" % (s, r, c, kind, value))
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                print("font %d %d %d name=%s height=%d bold=%d italic=%d underline=%d struck=%d colour=%s" % (
                    s, r, c, font.name, font.height, font.bold, font.italic, font.underline_type,
                    font.struck_out, rgb(book, font.colour_index)))
                b = xf.border
                print("border %d %d %d styles=%d,%d,%d,%d,%d colours=%s,%s,%s,%s diag=%d,%d" % (
                    s, r, c, b.left_line_style, b.top_line_style, b.right_line_style,
                    b.bottom_line_style, b.diag_line_style, rgb(book, b.left_colour_index),
                    rgb(book, b.top_colour_index), rgb(book, b.right_colour_index),
                    rgb(book, b.bottom_colour_index), b.diag_down, b.diag_up))
                print("fill %d %d %d pattern=%d colour=%s" % (
                    s, r, c, xf.background.fill_pattern,
                    rgb(book, xf.background.pattern_colour_index)))
                a = xf.alignment
                print("align %d %d %d horz=%d vert=%d wrap=%d format=%s" % (
                    s, r, c, a.hor_align, a.vert_align, a.text_wrapped,
                    book.format_map[xf.format_key].format_str if xf.format_key in book.format_map else xf.format_key))
        for (rlo, rhi, clo, chi) in sheet.merged_cells:
            print("merged %d %d %d %d %d" % (s, rlo, rhi - 1, clo, chi - 1))
        for c, info in sorted(sheet.colinfo_map.items()):
            print("col %d %d width=%d hidden=%d" % (s, c, info.width, info.hidden))
        for r, info in sorted(sheet.rowinfo_map.items()):
            print("row %d %d height=%d hidden=%d custom=%d" % (
                s, r, info.height, info.hidden, info.height_mismatch))


main()
