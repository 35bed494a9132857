#!/usr/bin/python3
"""Writes an Excel 97-2003 (.xls) test sheet with xlwt.

usage: make_xls.py OUTPUT  < cells.json
cells.json: [[row, column, kind, value], ...] with 0-based row and column and kind one of
"number", "text", "bool", "date" (value "yyyy-mm-dd").
"""
import datetime
import json
import sys

import xlwt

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
    else:
        sheet.write(row, column, value)
book.save(sys.argv[1])
