#pragma once

// Ties the master windows to the main window's actions ("_Satuan" ... "_Karyawan").
void RegisterMasterWindows();
