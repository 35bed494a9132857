#!/usr/bin/python3
"""Writes an Excel 97-2003 (.xls) test sheet with xlwt.

usage: make_xls.py OUTPUT [--locked]  < cells.json
cells.json: [[row, column, kind, value], ...] with 0-based row and column and kind one of
"number", "text", "bool", "date" (value "yyyy-mm-dd"), "error" (value "#N/A", ...) and
"formula" (value {"f": "1000*15", "v": the result the file stores: number, text, bool or an
error such as "#DIV/0!"}), the result stored as spreadsheet programs store it.
--locked writes the record that marks the file as encrypted with a password.
"""
import datetime
import json
import struct
import sys

import xlwt
from xlwt import BIFFRecords, Cell

ERRORS = {"#NULL!": 0x00, "#DIV/0!": 0x07, "#VALUE!": 0x0F, "#REF!": 0x17, "#NAME?": 0x1D,
          "#NUM!": 0x24, "#N/A": 0x2A}
results = {}  # (row, column) -> the stored result of the formula there


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def formula_biff(self):
    value = results.get((self.rowx, self.colx))
    rpn = self.frmla.rpn()
    after = b""
    if isinstance(value, bool):
        stored = struct.pack("<BBBBHH", 1, 0, int(value), 0, 0, 0xFFFF)
    elif isinstance(value, (int, float)):
        stored = struct.pack("<d", float(value))
    elif value in ERRORS:
        stored = struct.pack("<BBBBHH", 2, 0, ERRORS[value], 0, 0, 0xFFFF)
    else:
        stored = struct.pack("<BBBBHH", 0, 0, 0, 0, 0, 0xFFFF)
        text = str(value).encode("utf-16-le")
        after = record(0x0207, struct.pack("<HB", len(text) // 2, 1) + text)
    data = struct.pack("<3H", self.rowx, self.colx, self.xf_idx) + stored + struct.pack("<HL", 0, 0) + rpn
    return record(0x0006, data) + after


Cell.FormulaCell.get_biff_data = formula_biff

if "--locked" in sys.argv:
    # The encryption header of RC4 CryptoAPI, right after the workbook's first record.
    header = getattr(xlwt.Workbook, "_Workbook__intf_hdr_rec")

    def locked_header(self):
        return record(0x002F, struct.pack("<HHH", 1, 2, 2) + bytes(48)) + header(self)

    setattr(xlwt.Workbook, "_Workbook__intf_hdr_rec", locked_header)

book = xlwt.Workbook()
sheet = book.add_sheet("Data")
date_style = xlwt.easyxf(num_format_str="dd/mm/yyyy")
for row, column, kind, value in json.load(sys.stdin):
    if kind == "number":
        sheet.write(row, column, float(value))
    elif kind == "bool":
        sheet.write(row, column, bool(value))
    elif kind == "date":
        sheet.write(row, column, datetime.datetime.strptime(value, "%Y-%m-%d"), date_style)
    elif kind == "error":
        sheet.row(row).set_cell_error(column, value)
    elif kind == "formula":
        results[(row, column)] = value["v"]
        sheet.write(row, column, xlwt.Formula(value["f"]))
    else:
        sheet.write(row, column, value)
book.save(sys.argv[1])
