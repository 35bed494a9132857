SET FOREIGN_KEY_CHECKS=0;

/* truncate */
TRUNCATE TABLE applog;
TRUNCATE TABLE bank;
TRUNCATE TABLE barang;
TRUNCATE TABLE barang_harga;
TRUNCATE TABLE barang_satuan;
TRUNCATE TABLE barang_stok;
TRUNCATE TABLE departemen;
TRUNCATE TABLE gudang;
TRUNCATE TABLE jabatan;
TRUNCATE TABLE jenistransaksi;
TRUNCATE TABLE kartu_stok;
TRUNCATE TABLE karyawan;
TRUNCATE TABLE kategori;
TRUNCATE TABLE keluar;
TRUNCATE TABLE keluardetail;
TRUNCATE TABLE merk;
TRUNCATE TABLE mutasistok;
TRUNCATE TABLE mutasistok_detail;
TRUNCATE TABLE orderbeli;
TRUNCATE TABLE orderbelidetail;
TRUNCATE TABLE orderbelimentah;
TRUNCATE TABLE orderkeluar;
TRUNCATE TABLE orderkeluardetail;
TRUNCATE TABLE pelanggan;
TRUNCATE TABLE pembayaran;
TRUNCATE TABLE pembayaran_penyelesaian;
TRUNCATE TABLE pembayaran_terbayar;
TRUNCATE TABLE penerimaan;
TRUNCATE TABLE penerimaan_penyelesaian;
TRUNCATE TABLE penerimaan_terbayar;
TRUNCATE TABLE returkeluar;
TRUNCATE TABLE returkeluar_detail;
TRUNCATE TABLE returterima;
TRUNCATE TABLE returterima_detail;
TRUNCATE TABLE satuan;
TRUNCATE TABLE setting;
TRUNCATE TABLE stoktaking;
TRUNCATE TABLE stoktaking_detail;
TRUNCATE TABLE stoktaking_tipe;
TRUNCATE TABLE supplier;
TRUNCATE TABLE tempnomor;
TRUNCATE TABLE terima;
TRUNCATE TABLE terimadetail;
TRUNCATE TABLE termin;
TRUNCATE TABLE tipe;
TRUNCATE TABLE `user`;
TRUNCATE TABLE user_hakakses;
TRUNCATE TABLE user_level;

/* begin */
INSERT INTO `jenistransaksi` (`id`, `jenistransaksi`) VALUES
  (1, 'Penjualan'),
  (2, 'Pembelian'),
  (3, 'Mutasi Barang'),
  (4, 'Penyesuaian'),
  (5, 'Retur Beli'),
  (6, 'Retur Jual'),
  (7, 'Pengembalian ke Supplier'),
  (8, 'Penukaran dari Supplier'),
  (9, 'Pengembalian dari Pelanggan'),
  (10, 'Penukaran ke Pelanggan');
COMMIT;
INSERT INTO `user_level` (`idlevel`, `namalevel`) VALUES
  (1, 'Administrator'),
  (2, 'Kasir');
COMMIT;
INSERT INTO `user` (`iduser`, `uname`, `nama`, `idkaryawan`, `pwd`, `idlevel`, `aktif`, `tgledit`) VALUES
  (1, 'admin', 'Administrator', NULL, md5(''), 1, 1, CURRENT_TIMESTAMP),
  (2, 'kasir', 'Kasir', NULL, md5(''), 2, 1, CURRENT_TIMESTAMP);
COMMIT;
INSERT INTO `pelanggan` (`idpelanggan`, `noktp`, `nama`, `jeniskelamin`, `alamat`, `telp`, `pekerjaan`, `idharga`, `tgledit`) VALUES
  (1, 'Umum', 'Pelanggan Umum', 'Laki-laki', 'Umum', '0', 'Umum', 1, NULL);
COMMIT;
INSERT INTO `stoktaking_tipe` (`id`, `tipe`) VALUES
  (1, 'Stok Awal'),
  (2, 'Adjusment'),
  (3, 'Hilang'),
  (4, 'Ralat'),
  (5, 'Stok Opname');
COMMIT;
INSERT INTO `termin` (`idtermin`, `termin`, `hari`, `bulan`, `tahun`) VALUES
  (1, 'Tunai', 0, 0, 0),
  (2, 'Kredit 3 Hari', 3, 0, 0),
  (3, 'Kredit 7 Hari', 7, 0, 0),
  (4, 'Kredit 14 Hari', 14, 0, 0),
  (5, 'Kredit 1 Bulan', 0, 1, 0),
  (6, 'Kredit 3 Bulan', 0, 3, 0),
  (7, 'Kredit 6 Bulan', 0, 6, 0),
  (8, 'Kredit 1 Tahun', 0, 0, 1);
COMMIT;

SET FOREIGN_KEY_CHECKS=1;
