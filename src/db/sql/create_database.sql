/* Tokora database: every table of the program, dropped and created again. */

SET FOREIGN_KEY_CHECKS=0;

/* Table `applog` */
DROP TABLE IF EXISTS `applog`;
CREATE TABLE `applog` (
  `aid` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  `aname` VARCHAR(20) NOT NULL DEFAULT '',
  `aver` VARCHAR(10) NOT NULL DEFAULT '',
  `adate` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `alog` TEXT NULL,
  `aupdate` TIMESTAMP NULL DEFAULT NULL,
  `h` CHAR(32) NULL DEFAULT NULL,
  PRIMARY KEY (`aid`),
  KEY `adate` (`adate`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `bank` */
DROP TABLE IF EXISTS `bank`;
CREATE TABLE `bank` (
  `idbank` INT(11) NOT NULL AUTO_INCREMENT,
  `namabank` VARCHAR(30) NULL DEFAULT NULL,
  `alamat` VARCHAR(100) NULL DEFAULT NULL,
  `telp` VARCHAR(20) NULL DEFAULT NULL,
  `keterangan` TEXT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idbank`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `barang` */
DROP TABLE IF EXISTS `barang`;
CREATE TABLE `barang` (
  `kodebarang` VARCHAR(20) NOT NULL,
  `Barcode` VARCHAR(50) NULL DEFAULT NULL,
  `nama` VARCHAR(50) NULL DEFAULT NULL,
  `memo` TEXT NULL,
  `grup` ENUM('Stok','Non-Stok','Jasa') NULL DEFAULT NULL,
  `idkategori` INT(11) NULL DEFAULT NULL,
  `idtipe` INT(11) NULL DEFAULT NULL,
  `idmerk` INT(11) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `hargapokok` DECIMAL(11,0) NULL DEFAULT NULL COMMENT 'Harga Pokok Penjualan / HPP',
  `berpajak` TINYINT(4) NULL DEFAULT '0',
  `multisatuan` TINYINT(4) NULL DEFAULT '0',
  `konsinyasi` TINYINT(4) NULL DEFAULT '0',
  `tutup` TINYINT(4) NULL DEFAULT '0',
  `iduser` INT(11) NULL DEFAULT NULL,
  `stokminimum` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `stoktarget` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`kodebarang`),
  KEY `idmerk` (`idmerk`),
  KEY `barang_fk` (`idtipe`),
  KEY `barang_fk1` (`idkategori`),
  KEY `barang_fk2` (`idsatuan`),
  KEY `idmerk_2` (`idmerk`),
  CONSTRAINT `barang_fk` FOREIGN KEY (`idtipe`) REFERENCES `tipe` (`idtipe`),
  CONSTRAINT `barang_fk1` FOREIGN KEY (`idkategori`) REFERENCES `kategori` (`idkategori`),
  CONSTRAINT `barang_fk2` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `barang_fk3` FOREIGN KEY (`idmerk`) REFERENCES `merk` (`idmerk`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `barang_harga` */
DROP TABLE IF EXISTS `barang_harga`;
CREATE TABLE `barang_harga` (
  `kodebarang` VARCHAR(20) NOT NULL,
  `idharga` INT(11) NOT NULL,
  `hargajual` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`kodebarang`,`idharga`),
  CONSTRAINT `barang_harga_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `barang_satuan` */
DROP TABLE IF EXISTS `barang_satuan`;
CREATE TABLE `barang_satuan` (
  `kodebarang` VARCHAR(20) NOT NULL,
  `jumlahkonv` DECIMAL(19,4) NULL DEFAULT '1.0000',
  `idsatuan_konv` INT(11) NOT NULL,
  `jumlahasli` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `idsatuan_asli` INT(11) NOT NULL,
  PRIMARY KEY (`kodebarang`,`idsatuan_konv`),
  CONSTRAINT `barang_satuan_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `barang_stok` */
DROP TABLE IF EXISTS `barang_stok`;
CREATE TABLE `barang_stok` (
  `kodebarang` VARCHAR(20) NOT NULL,
  `idgudang` INT(11) NOT NULL,
  PRIMARY KEY (`kodebarang`,`idgudang`),
  KEY `idrak` (`idgudang`),
  KEY `kodebarang` (`kodebarang`),
  CONSTRAINT `barang_stok_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `departemen` */
DROP TABLE IF EXISTS `departemen`;
CREATE TABLE `departemen` (
  `iddepartemen` INT(11) NOT NULL AUTO_INCREMENT,
  `namadepartemen` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`iddepartemen`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `gudang` */
DROP TABLE IF EXISTS `gudang`;
CREATE TABLE `gudang` (
  `idgudang` INT(11) NOT NULL AUTO_INCREMENT,
  `asalgudang` VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (`idgudang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `jabatan` */
DROP TABLE IF EXISTS `jabatan`;
CREATE TABLE `jabatan` (
  `id` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(50) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `iddepartemen` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `iddepartemen` (`iddepartemen`),
  CONSTRAINT `jabatan_ibfk_1` FOREIGN KEY (`iddepartemen`) REFERENCES `departemen` (`iddepartemen`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `jenistransaksi` */
DROP TABLE IF EXISTS `jenistransaksi`;
CREATE TABLE `jenistransaksi` (
  `id` INT(11) NOT NULL AUTO_INCREMENT,
  `jenistransaksi` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `kartu_stok` */
DROP TABLE IF EXISTS `kartu_stok`;
CREATE TABLE `kartu_stok` (
  `kodebarang` VARCHAR(20) NOT NULL,
  `idgudang` INT(11) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodetransaksi` VARCHAR(20) NOT NULL,
  `tanggal` DATETIME NOT NULL,
  `stok_in` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `harga_in` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `stok_out` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `harga_out` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `jenistransaksi` INT(11) NULL DEFAULT NULL,
  `harga_saldo` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `iduser` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`kodebarang`,`idgudang`,`nourut`),
  KEY `jenistransaksi` (`jenistransaksi`),
  CONSTRAINT `kartu_stok_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `kartu_stok_fk_new` FOREIGN KEY (`jenistransaksi`) REFERENCES `jenistransaksi` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `karyawan` */
DROP TABLE IF EXISTS `karyawan`;
CREATE TABLE `karyawan` (
  `idkaryawan` INT(11) NOT NULL AUTO_INCREMENT,
  `nik` VARCHAR(20) NOT NULL,
  `noktp` VARCHAR(30) NULL DEFAULT NULL,
  `nama` VARCHAR(40) NULL DEFAULT NULL,
  `jnskelamin` ENUM('Laki-laki','Perempuan') NULL DEFAULT NULL,
  `alamat` VARCHAR(100) NULL DEFAULT NULL,
  `notelp` VARCHAR(20) NULL DEFAULT NULL,
  `idjabatan` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `tptlahir` VARCHAR(30) NULL DEFAULT ' ',
  `tgllahir` DATE NULL DEFAULT NULL,
  `goldarah` VARCHAR(2) NULL DEFAULT ' ',
  PRIMARY KEY (`idkaryawan`),
  UNIQUE KEY `nik` (`nik`),
  UNIQUE KEY `noktp` (`noktp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `kategori` */
DROP TABLE IF EXISTS `kategori`;
CREATE TABLE `kategori` (
  `idkategori` INT(11) NOT NULL AUTO_INCREMENT,
  `tipe` ENUM('Stok','Non-Stok','Jasa') NULL DEFAULT NULL,
  `KodeKategori` VARCHAR(10) NULL DEFAULT NULL,
  `kategori` VARCHAR(50) NULL DEFAULT NULL,
  `idparent` INT(11) NULL DEFAULT '0',
  PRIMARY KEY (`idkategori`),
  UNIQUE KEY `KodeKategori` (`KodeKategori`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `keluar` */
DROP TABLE IF EXISTS `keluar`;
CREATE TABLE `keluar` (
  `nonota` VARCHAR(20) NOT NULL,
  `noorderkeluar` VARCHAR(20) NULL DEFAULT NULL,
  `nofaktur` VARCHAR(20) NULL DEFAULT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `idpelanggan` INT(11) NULL DEFAULT NULL,
  `idgudang` INT(11) NULL DEFAULT NULL,
  `idtermin` INT(11) NULL DEFAULT NULL,
  `jatuhtempo` DATETIME NULL DEFAULT NULL,
  `subtotal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajakpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajaknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `penerimaan` TINYINT(1) NULL DEFAULT '0',
  `retur` TINYINT(1) NULL DEFAULT '0',
  `bayar` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `idpemohon` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`nonota`),
  UNIQUE KEY `nofaktur` (`nofaktur`),
  KEY `idpelanggan` (`idpelanggan`),
  KEY `idoperator` (`iduser`),
  KEY `idgudang` (`idgudang`),
  KEY `jual_karyawan` (`idkaryawan`),
  KEY `jual_termin` (`idtermin`),
  KEY `noorderkeluar` (`noorderkeluar`),
  CONSTRAINT `jual_fk` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `jual_fk1` FOREIGN KEY (`idtermin`) REFERENCES `termin` (`idtermin`),
  CONSTRAINT `jual_fk1_new` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`),
  CONSTRAINT `jual_fk2_new` FOREIGN KEY (`idgudang`) REFERENCES `gudang` (`idgudang`),
  CONSTRAINT `jual_fk_new` FOREIGN KEY (`idpelanggan`) REFERENCES `pelanggan` (`idpelanggan`),
  CONSTRAINT `jual_karyawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `jual_termin` FOREIGN KEY (`idtermin`) REFERENCES `termin` (`idtermin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `keluardetail` */
DROP TABLE IF EXISTS `keluardetail`;
CREATE TABLE `keluardetail` (
  `nonota` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `hargajual` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`nonota`,`nourut`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  KEY `nonota` (`nonota`),
  CONSTRAINT `jualdetail_fk1_new_new` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `jualdetail_fk_new` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `keluardetail_fk` FOREIGN KEY (`nonota`) REFERENCES `keluar` (`nonota`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `merk` */
DROP TABLE IF EXISTS `merk`;
CREATE TABLE `merk` (
  `idmerk` INT(11) NOT NULL AUTO_INCREMENT,
  `merk` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`idmerk`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `mutasistok` */
DROP TABLE IF EXISTS `mutasistok`;
CREATE TABLE `mutasistok` (
  `nomutasistok` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idgudang_asal` INT(11) NULL DEFAULT NULL,
  `idgudang_tujuan` INT(11) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(4) NULL DEFAULT '0',
  PRIMARY KEY (`nomutasistok`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `mutasistok_detail` */
DROP TABLE IF EXISTS `mutasistok_detail`;
CREATE TABLE `mutasistok_detail` (
  `nomutasistok` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`nomutasistok`,`kodebarang`),
  KEY `mutasistok_detail_fk` (`kodebarang`),
  KEY `nomutasistok` (`nomutasistok`),
  CONSTRAINT `mutasistok_detail_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `mutasistok_detail_fk1` FOREIGN KEY (`nomutasistok`) REFERENCES `mutasistok` (`nomutasistok`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `orderbeli` */
DROP TABLE IF EXISTS `orderbeli`;
CREATE TABLE `orderbeli` (
  `noorder` VARCHAR(20) NOT NULL,
  `nonota` VARCHAR(30) NULL DEFAULT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idsupplier` INT(11) NOT NULL,
  `kirimke` ENUM('gudang','supplier') NULL DEFAULT 'gudang',
  `idsupplier_terima` INT(11) NULL DEFAULT NULL,
  `idgudang` INT(11) NULL DEFAULT NULL,
  `idkaryawan1` INT(11) NULL DEFAULT NULL,
  `idkaryawan2` INT(11) NULL DEFAULT NULL,
  `idkaryawan3` INT(11) NULL DEFAULT NULL,
  `idtermin` INT(11) NULL DEFAULT NULL,
  `jatuhtempo` DATETIME NULL DEFAULT NULL,
  `subtotal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajakpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajaknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `produksi` TINYINT(1) NULL DEFAULT '0',
  `diterimapenuh` TINYINT(1) NULL DEFAULT '0',
  `diterimasebagian` TINYINT(1) NULL DEFAULT '0',
  `pembayaran` TINYINT(1) NULL DEFAULT '0',
  `tutup` TINYINT(1) NULL DEFAULT '0',
  PRIMARY KEY (`noorder`),
  KEY `idsupplier` (`idsupplier`),
  KEY `idtermin` (`idtermin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `orderbelidetail` */
DROP TABLE IF EXISTS `orderbelidetail`;
CREATE TABLE `orderbelidetail` (
  `noorder` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `hargabeli` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `hargajual` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  `hargajual_lama` DECIMAL(19,4) NULL DEFAULT '0.0000',
  PRIMARY KEY (`noorder`,`kodebarang`),
  KEY `belidetail_fk_new` (`kodebarang`),
  KEY `nofaktur` (`noorder`),
  CONSTRAINT `belidetail_fk_new` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `orderbelidetail_fk` FOREIGN KEY (`noorder`) REFERENCES `orderbeli` (`noorder`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `orderbelimentah` */
DROP TABLE IF EXISTS `orderbelimentah`;
CREATE TABLE `orderbelimentah` (
  `noorder` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`noorder`,`kodebarang`,`nourut`),
  KEY `kodebarang` (`kodebarang`),
  KEY `nofaktur` (`noorder`),
  CONSTRAINT `orderbelimentah_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `orderbelimentah_fk1` FOREIGN KEY (`noorder`) REFERENCES `orderbeli` (`noorder`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `orderkeluar` */
DROP TABLE IF EXISTS `orderkeluar`;
CREATE TABLE `orderkeluar` (
  `noorderkeluar` VARCHAR(20) NOT NULL,
  `nofaktur` VARCHAR(20) NULL DEFAULT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `idpelanggan` INT(11) NULL DEFAULT NULL,
  `idtermin` INT(11) NULL DEFAULT NULL,
  `jatuhtempo` DATETIME NULL DEFAULT NULL,
  `subtotal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajakpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajaknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `penerimaan` TINYINT(1) NULL DEFAULT '0',
  `retur` TINYINT(1) NULL DEFAULT '0',
  `bayar` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `keluarsebagian` TINYINT(1) NULL DEFAULT '0',
  `keluarpenuh` TINYINT(1) NULL DEFAULT '0',
  `idpemohon` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`noorderkeluar`),
  UNIQUE KEY `nofaktur` (`nofaktur`),
  KEY `idpelanggan` (`idpelanggan`),
  KEY `idoperator` (`iduser`),
  KEY `jual_karyawaneluar` (`idkaryawan`),
  KEY `jual_termineluar` (`idtermin`),
  CONSTRAINT `jual_fk1eluar` FOREIGN KEY (`idtermin`) REFERENCES `termin` (`idtermin`),
  CONSTRAINT `jual_fk1_neweluar` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`),
  CONSTRAINT `jual_fkeluar` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `jual_fk_neweluar` FOREIGN KEY (`idpelanggan`) REFERENCES `pelanggan` (`idpelanggan`),
  CONSTRAINT `jual_karyawaneluar` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `jual_termineluar` FOREIGN KEY (`idtermin`) REFERENCES `termin` (`idtermin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `orderkeluardetail` */
DROP TABLE IF EXISTS `orderkeluardetail`;
CREATE TABLE `orderkeluardetail` (
  `noorderkeluar` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `hargajual` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`noorderkeluar`,`nourut`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  KEY `nonota` (`noorderkeluar`),
  CONSTRAINT `jualdetail_fk1_new_newetail` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `jualdetail_fk_newetail` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE,
  CONSTRAINT `keluardetail_fketail` FOREIGN KEY (`noorderkeluar`) REFERENCES `orderkeluar` (`noorderkeluar`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `pelanggan` */
DROP TABLE IF EXISTS `pelanggan`;
CREATE TABLE `pelanggan` (
  `idpelanggan` INT(11) NOT NULL AUTO_INCREMENT,
  `noktp` VARCHAR(30) NOT NULL,
  `nama` VARCHAR(50) NULL DEFAULT NULL,
  `jeniskelamin` ENUM('Laki-laki','Perempuan') NULL DEFAULT NULL,
  `alamat` VARCHAR(100) NULL DEFAULT NULL,
  `telp` VARCHAR(20) NULL DEFAULT NULL,
  `pekerjaan` VARCHAR(50) NULL DEFAULT NULL,
  `idharga` INT(11) NULL DEFAULT '1',
  `maxpiutang` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idpelanggan`),
  UNIQUE KEY `kode` (`noktp`),
  UNIQUE KEY `noktp` (`noktp`),
  UNIQUE KEY `noktp_2` (`noktp`),
  UNIQUE KEY `noktp_3` (`noktp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `pembayaran` */
DROP TABLE IF EXISTS `pembayaran`;
CREATE TABLE `pembayaran` (
  `idpembayaran` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idsupplier` INT(11) NULL DEFAULT NULL,
  `noreferensi` VARCHAR(30) NULL DEFAULT NULL,
  `memo` TEXT NULL,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idpembayaran`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `pembayaran_penyelesaian` */
DROP TABLE IF EXISTS `pembayaran_penyelesaian`;
CREATE TABLE `pembayaran_penyelesaian` (
  `idpembayaran` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `tipetransaksi` ENUM('Invoice','A/P C/N') NULL DEFAULT 'Invoice',
  `nofaktur` VARCHAR(20) NULL DEFAULT NULL,
  `saldo` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `bayar` DECIMAL(19,4) NULL DEFAULT '0.0000',
  PRIMARY KEY (`idpembayaran`,`nourut`),
  KEY `nofaktur` (`nofaktur`),
  CONSTRAINT `pembayaran_penyelesaian_fk` FOREIGN KEY (`nofaktur`) REFERENCES `orderbeli` (`noorder`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `pembayaran_terbayar` */
DROP TABLE IF EXISTS `pembayaran_terbayar`;
CREATE TABLE `pembayaran_terbayar` (
  `idpembayaran` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `saldo` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `metodebayar` ENUM('B/G','Cash','Cek','Transfer') NULL DEFAULT NULL,
  `nomordokumen` VARCHAR(30) NULL DEFAULT NULL,
  `tgldokumen` DATE NULL DEFAULT NULL,
  `idbank` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`idpembayaran`,`nourut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penerimaan` */
DROP TABLE IF EXISTS `penerimaan`;
CREATE TABLE `penerimaan` (
  `idpenerimaan` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idpelanggan` INT(11) NULL DEFAULT NULL,
  `noreferensi` VARCHAR(30) NULL DEFAULT NULL,
  `memo` TEXT NULL,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idpenerimaan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penerimaan_penyelesaian` */
DROP TABLE IF EXISTS `penerimaan_penyelesaian`;
CREATE TABLE `penerimaan_penyelesaian` (
  `idpenerimaan` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `tipetransaksi` ENUM('Invoice','A/P C/N') NULL DEFAULT 'Invoice',
  `nonota` VARCHAR(20) NULL DEFAULT NULL,
  `saldo` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `bayar` DECIMAL(19,4) NULL DEFAULT '0.0000',
  PRIMARY KEY (`idpenerimaan`,`nourut`),
  KEY `nonota` (`nonota`),
  CONSTRAINT `penerimaan_penyelesaian_fk` FOREIGN KEY (`nonota`) REFERENCES `keluar` (`nonota`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penerimaan_terbayar` */
DROP TABLE IF EXISTS `penerimaan_terbayar`;
CREATE TABLE `penerimaan_terbayar` (
  `idpenerimaan` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `saldo` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `metodebayar` ENUM('B/G','Cash','Cek','Transfer') NULL DEFAULT NULL,
  `nomordokumen` VARCHAR(30) NULL DEFAULT NULL,
  `tgldokumen` DATE NULL DEFAULT NULL,
  `idbank` INT(11) NULL DEFAULT NULL,
  PRIMARY KEY (`idpenerimaan`,`nourut`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `returkeluar` */
DROP TABLE IF EXISTS `returkeluar`;
CREATE TABLE `returkeluar` (
  `noreturjual` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `nonota` VARCHAR(20) NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `idgudangretur` INT(11) NULL DEFAULT NULL,
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  PRIMARY KEY (`noreturjual`),
  KEY `nonota` (`nonota`),
  CONSTRAINT `returjual_fk` FOREIGN KEY (`nonota`) REFERENCES `keluar` (`nonota`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `returkeluar_detail` */
DROP TABLE IF EXISTS `returkeluar_detail`;
CREATE TABLE `returkeluar_detail` (
  `noreturjual` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`noreturjual`,`kodebarang`),
  KEY `returjual_detail_fk` (`kodebarang`),
  CONSTRAINT `returjual_detail_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `returterima` */
DROP TABLE IF EXISTS `returterima`;
CREATE TABLE `returterima` (
  `noreturbeli` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `nofaktur` VARCHAR(20) NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `idgudang` INT(11) NULL DEFAULT NULL,
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  PRIMARY KEY (`noreturbeli`),
  KEY `nofaktur` (`nofaktur`),
  CONSTRAINT `returbeli_fk` FOREIGN KEY (`nofaktur`) REFERENCES `terima` (`nofaktur`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `returterima_detail` */
DROP TABLE IF EXISTS `returterima_detail`;
CREATE TABLE `returterima_detail` (
  `noreturbeli` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`noreturbeli`,`kodebarang`),
  KEY `returbeli_detail_fk` (`kodebarang`),
  CONSTRAINT `returbeli_detail_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `satuan` */
DROP TABLE IF EXISTS `satuan`;
CREATE TABLE `satuan` (
  `idsatuan` INT(11) NOT NULL AUTO_INCREMENT,
  `kode` VARCHAR(5) NULL DEFAULT NULL,
  `satuan` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`idsatuan`),
  UNIQUE KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `setting` */
DROP TABLE IF EXISTS `setting`;
CREATE TABLE `setting` (
  `nama` VARCHAR(20) NOT NULL,
  `nilai` BLOB NULL,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `stoktaking` */
DROP TABLE IF EXISTS `stoktaking`;
CREATE TABLE `stoktaking` (
  `nostoktaking` VARCHAR(20) NOT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idtipe` INT(11) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  `total` DECIMAL(19,4) NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  PRIMARY KEY (`nostoktaking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `stoktaking_detail` */
DROP TABLE IF EXISTS `stoktaking_detail`;
CREATE TABLE `stoktaking_detail` (
  `nostoktaking` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NULL DEFAULT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `idgudang` INT(11) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `harga` DECIMAL(19,4) NULL DEFAULT NULL,
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  PRIMARY KEY (`nostoktaking`,`kodebarang`,`idgudang`),
  KEY `stoktaking_detail_fk` (`kodebarang`),
  CONSTRAINT `stoktaking_detail_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `stoktaking_tipe` */
DROP TABLE IF EXISTS `stoktaking_tipe`;
CREATE TABLE `stoktaking_tipe` (
  `id` INT(11) NOT NULL AUTO_INCREMENT,
  `tipe` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `supplier` */
DROP TABLE IF EXISTS `supplier`;
CREATE TABLE `supplier` (
  `idsupplier` INT(11) NOT NULL AUTO_INCREMENT,
  `nama` VARCHAR(50) NULL DEFAULT NULL,
  `alamat` VARCHAR(200) NULL DEFAULT NULL,
  `penanggungjawab` VARCHAR(30) NULL DEFAULT NULL,
  `hppenanggungjawab` VARCHAR(20) NULL DEFAULT NULL,
  `telp` VARCHAR(20) NULL DEFAULT NULL,
  `fax` VARCHAR(20) NULL DEFAULT NULL,
  `maxhutang` DECIMAL(19,4) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idsupplier`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `tempnomor` */
DROP TABLE IF EXISTS `tempnomor`;
CREATE TABLE `tempnomor` (
  `idnomor` INT(11) NOT NULL AUTO_INCREMENT,
  `tabel` VARCHAR(20) NULL DEFAULT NULL,
  `noakhir` INT(11) NULL DEFAULT NULL,
  `prefix` VARCHAR(5) NULL DEFAULT NULL,
  PRIMARY KEY (`idnomor`),
  UNIQUE KEY `prefix` (`prefix`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `terima` */
DROP TABLE IF EXISTS `terima`;
CREATE TABLE `terima` (
  `nofaktur` VARCHAR(20) NOT NULL,
  `noorder` VARCHAR(20) NULL DEFAULT NULL,
  `nonota` VARCHAR(30) NULL DEFAULT NULL,
  `nosuratjalan` VARCHAR(30) NULL DEFAULT NULL,
  `tanggal` DATE NULL DEFAULT NULL,
  `idsupplier` INT(11) NOT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `idgudang` INT(11) NULL DEFAULT NULL,
  `idtermin` INT(11) NULL DEFAULT NULL,
  `jatuhtempo` DATETIME NULL DEFAULT NULL,
  `subtotal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajakpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `pajaknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` TEXT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  `pembayaran` TINYINT(1) NULL DEFAULT '0',
  `retur` TINYINT(1) NULL DEFAULT '0',
  PRIMARY KEY (`nofaktur`),
  KEY `idsupplier` (`idsupplier`),
  KEY `idtermin` (`idtermin`),
  KEY `noorder` (`noorder`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `terimadetail` */
DROP TABLE IF EXISTS `terimadetail`;
CREATE TABLE `terimadetail` (
  `nofaktur` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `namabarang` VARCHAR(50) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `hargabeli` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskpersen` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `disknilai` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `diskabc` VARCHAR(20) NULL DEFAULT '0',
  `diskabcnominal` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `hargajual` DECIMAL(19,4) NULL DEFAULT '0.0000',
  `memo` VARCHAR(50) NULL DEFAULT NULL,
  `hargajual_lama` DECIMAL(19,4) NULL DEFAULT '0.0000',
  PRIMARY KEY (`nofaktur`,`kodebarang`),
  KEY `belidetail_fk` (`kodebarang`),
  CONSTRAINT `terimadetail_fk` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `termin` */
DROP TABLE IF EXISTS `termin`;
CREATE TABLE `termin` (
  `idtermin` INT(11) NOT NULL AUTO_INCREMENT,
  `termin` VARCHAR(20) NULL DEFAULT NULL,
  `hari` INT(11) NULL DEFAULT '0',
  `bulan` INT(11) NULL DEFAULT '0',
  `tahun` INT(11) NULL DEFAULT '0',
  PRIMARY KEY (`idtermin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `tipe` */
DROP TABLE IF EXISTS `tipe`;
CREATE TABLE `tipe` (
  `idtipe` INT(11) NOT NULL AUTO_INCREMENT,
  `tipe` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`idtipe`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `user` */
DROP TABLE IF EXISTS `user`;
CREATE TABLE `user` (
  `iduser` INT(11) NOT NULL AUTO_INCREMENT,
  `uname` VARCHAR(20) NULL DEFAULT NULL,
  `nama` VARCHAR(40) NULL DEFAULT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `pwd` VARCHAR(50) NULL DEFAULT NULL,
  `idlevel` INT(11) NOT NULL,
  `aktif` TINYINT(4) NULL DEFAULT '1',
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`iduser`),
  UNIQUE KEY `uname` (`uname`),
  KEY `idlevel` (`idlevel`),
  CONSTRAINT `user_fk_new` FOREIGN KEY (`idlevel`) REFERENCES `user_level` (`idlevel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `user_hakakses` */
DROP TABLE IF EXISTS `user_hakakses`;
CREATE TABLE `user_hakakses` (
  `idlevel` INT(11) NOT NULL DEFAULT '0',
  `idmenu` INT(11) NOT NULL,
  `status` TINYINT(1) NULL DEFAULT '0',
  `tambah` TINYINT(1) NULL DEFAULT '0',
  `ubah` TINYINT(1) NULL DEFAULT '0',
  `hapus` TINYINT(1) NULL DEFAULT '0',
  `cetak` TINYINT(1) NULL DEFAULT '0',
  PRIMARY KEY (`idlevel`,`idmenu`),
  KEY `idmenu` (`idmenu`),
  KEY `iduser` (`idlevel`),
  CONSTRAINT `user_hakakses_level1_new` FOREIGN KEY (`idlevel`) REFERENCES `user_level` (`idlevel`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `user_level` */
DROP TABLE IF EXISTS `user_level`;
CREATE TABLE `user_level` (
  `idlevel` INT(11) NOT NULL AUTO_INCREMENT,
  `namalevel` VARCHAR(30) NULL DEFAULT NULL,
  PRIMARY KEY (`idlevel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penukaran_pelanggan` */
DROP TABLE IF EXISTS `penukaran_pelanggan`;
CREATE TABLE `penukaran_pelanggan` (
  `nopenukaranpelanggan` VARCHAR(20) NOT NULL,
  `nopenjualan` VARCHAR(20) NULL DEFAULT NULL,
  `idpelanggan` INT(11) NULL DEFAULT NULL,
  `pengembalian` TINYINT(1) NULL DEFAULT NULL,
  `tglpengembalian` DATE NULL DEFAULT NULL,
  `penukaran` TINYINT(1) NULL DEFAULT NULL,
  `tglpenukaran` DATE NULL DEFAULT NULL,
  `idgudangstandart` INT(11) NULL DEFAULT NULL,
  `idgudangbs` INT(11) NULL DEFAULT NULL,
  `catatan` TEXT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  PRIMARY KEY (`nopenukaranpelanggan`),
  KEY `idpelanggan` (`idpelanggan`),
  KEY `idgudangstandart` (`idgudangstandart`),
  KEY `idgudangbs` (`idgudangbs`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `nopenjualan` (`nopenjualan`),
  CONSTRAINT `Penukaranpelanggan_idgudangbs` FOREIGN KEY (`idgudangbs`) REFERENCES `gudang` (`idgudang`),
  CONSTRAINT `Penukaranpelanggan_idkaryawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `Penukaranpelanggan_idpelanggan` FOREIGN KEY (`idpelanggan`) REFERENCES `pelanggan` (`idpelanggan`),
  CONSTRAINT `penukaranpelanggan_iduser` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci PACK_KEYS=0;

/* Table `penukaran_pelanggan_bs` */
DROP TABLE IF EXISTS `penukaran_pelanggan_bs`;
CREATE TABLE `penukaran_pelanggan_bs` (
  `nopenukaranpelanggan` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `harga` DECIMAL(19,4) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`nopenukaranpelanggan`,`kodebarang`),
  KEY `nopenukaranpelanggan` (`nopenukaranpelanggan`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  CONSTRAINT `Penukaranpelangganbs_idsatuan` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `Penukaranpelangganbs_kodebarang` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`),
  CONSTRAINT `Penukaranpelangganbs_no` FOREIGN KEY (`nopenukaranpelanggan`) REFERENCES `penukaran_pelanggan` (`nopenukaranpelanggan`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penukaran_pelanggan_standart` */
DROP TABLE IF EXISTS `penukaran_pelanggan_standart`;
CREATE TABLE `penukaran_pelanggan_standart` (
  `nopenukaranpelanggan` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `harga` DECIMAL(19,4) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`nopenukaranpelanggan`,`kodebarang`),
  KEY `nopenukaranpelanggan` (`nopenukaranpelanggan`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  CONSTRAINT `Penukaranpelangganstandart_idsatuan` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `Penukaranpelangganstandart_kodebarang` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`),
  CONSTRAINT `Penukaranpelangganstandart_no` FOREIGN KEY (`nopenukaranpelanggan`) REFERENCES `penukaran_pelanggan` (`nopenukaranpelanggan`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci PACK_KEYS=0;

/* Table `penukaran_supplier` */
DROP TABLE IF EXISTS `penukaran_supplier`;
CREATE TABLE `penukaran_supplier` (
  `nopenukaransupplier` VARCHAR(20) NOT NULL,
  `nopembelian` VARCHAR(20) NULL DEFAULT NULL,
  `idsupplier` INT(11) NULL DEFAULT NULL,
  `pengembalian` TINYINT(1) NULL DEFAULT NULL,
  `tglpengembalian` DATE NULL DEFAULT NULL,
  `penukaran` TINYINT(1) NULL DEFAULT NULL,
  `tglpenukaran` DATE NULL DEFAULT NULL,
  `idgudangstandart` INT(11) NULL DEFAULT NULL,
  `idgudangbs` INT(11) NULL DEFAULT NULL,
  `catatan` TEXT NULL,
  `idkaryawan` INT(11) NULL DEFAULT NULL,
  `iduser` INT(11) NULL DEFAULT NULL,
  `tgledit` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` TINYINT(1) NULL DEFAULT '1',
  PRIMARY KEY (`nopenukaransupplier`),
  KEY `idsupplier` (`idsupplier`),
  KEY `idgudangstandart` (`idgudangstandart`),
  KEY `idgudangbs` (`idgudangbs`),
  KEY `idkaryawan` (`idkaryawan`),
  KEY `iduser` (`iduser`),
  KEY `nopembelian` (`nopembelian`),
  CONSTRAINT `penukaransupplier_idgudangbs` FOREIGN KEY (`idgudangbs`) REFERENCES `gudang` (`idgudang`),
  CONSTRAINT `penukaransupplier_idkaryawan` FOREIGN KEY (`idkaryawan`) REFERENCES `karyawan` (`idkaryawan`),
  CONSTRAINT `penukaransupplier_idsupplier` FOREIGN KEY (`idsupplier`) REFERENCES `supplier` (`idsupplier`),
  CONSTRAINT `penukaransupplier_iduser` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penukaran_supplier_bs` */
DROP TABLE IF EXISTS `penukaran_supplier_bs`;
CREATE TABLE `penukaran_supplier_bs` (
  `nopenukaransupplier` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `harga` DECIMAL(19,4) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`nopenukaransupplier`,`kodebarang`),
  KEY `nopenukaransupplier` (`nopenukaransupplier`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  CONSTRAINT `penukaransupplierbs_idsatuan` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `penukaransupplierbs_kodebarang` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`),
  CONSTRAINT `penukaransupplierbs_no` FOREIGN KEY (`nopenukaransupplier`) REFERENCES `penukaran_supplier` (`nopenukaransupplier`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

/* Table `penukaran_supplier_standart` */
DROP TABLE IF EXISTS `penukaran_supplier_standart`;
CREATE TABLE `penukaran_supplier_standart` (
  `nopenukaransupplier` VARCHAR(20) NOT NULL,
  `kodebarang` VARCHAR(20) NOT NULL,
  `nourut` INT(11) NULL DEFAULT NULL,
  `idsatuan` INT(11) NULL DEFAULT NULL,
  `qty` DECIMAL(19,4) NULL DEFAULT NULL,
  `harga` DECIMAL(19,4) NULL DEFAULT NULL,
  `memo` VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (`nopenukaransupplier`,`kodebarang`),
  KEY `nopenukaransupplier` (`nopenukaransupplier`),
  KEY `kodebarang` (`kodebarang`),
  KEY `idsatuan` (`idsatuan`),
  CONSTRAINT `penukaransupplierstandart_idsatuan` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `penukaransupplierstandart_kodebarang` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`),
  CONSTRAINT `penukaransupplierstandart_no` FOREIGN KEY (`nopenukaransupplier`) REFERENCES `penukaran_supplier` (`nopenukaransupplier`) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

SET FOREIGN_KEY_CHECKS=1;
