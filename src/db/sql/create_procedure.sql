/* Tokora stored procedures: the stock card and document numbering.
   The program sends the statements of this script one at a time.

   Every stock-card procedure appends one row per document line (two for a transfer) to
   kartu_stok. A row gets as nourut 1 + the largest nourut of its item and warehouse. A line whose
   unit is not the base unit of the item is converted through barang_satuan: the quantity is
   multiplied by jumlahkonv * jumlahasli (the base units in one line unit) and, where the price of
   the document is a price per line unit, the price is divided by that same number. A line whose
   unit has no conversion row keeps its quantity and price and is booked like the others.

   Before the lines are handled, the (item, warehouse) pairs of the document are written into
   barang_stok in key order. This also locks the pairs, so two documents booking the same items
   at once wait for each other instead of drawing the same nourut; the largest nourut is read
   with a locking read, so it is the one last committed. Lookups read through aggregates
   (SELECT MAX(...) INTO), which always give one row: a missing row never raises the no-data
   condition that ends the loop over the lines. */

DROP PROCEDURE IF EXISTS `sp_kartu_stok_keluar`$$
CREATE PROCEDURE `sp_kartu_stok_keluar`(IN nonota_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_saldo DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan,
           (d.hargajual - d.diskpersen / 100 * d.hargajual - d.disknilai)
             * (1 - CASE WHEN COALESCE(h.subtotal, 0) = 0 THEN 0
                         ELSE h.diskpersen / 100 + h.disknilai / h.subtotal END),
           (SELECT COALESCE(SUM(k.stok_in - k.stok_out), 0) FROM kartu_stok k
             WHERE k.kodebarang = d.kodebarang AND k.idgudang = h.idgudang)
      FROM keluardetail d JOIN keluar h ON h.nonota = d.nonota
     WHERE d.nonota = nonota_in
     ORDER BY d.nourut;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT DISTINCT d.kodebarang, h.idgudang
        FROM keluardetail d JOIN keluar h ON h.nonota = d.nonota
       WHERE d.nonota = nonota_in AND h.idgudang IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga, v_saldo;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
        SET v_harga = v_harga / NULLIF(v_faktor, 0);
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_gudang, v_nourut, nonota_in, v_tanggal,
            0, 0, v_qty, v_harga, 1, (v_saldo - v_qty) * v_harga, v_user);
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_terima`$$
CREATE PROCEDURE `sp_kartu_stok_terima`(IN nofaktur_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_hargajual DECIMAL(19,4);
  DECLARE v_saldo DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan,
           d.hargabeli - d.disknominal - d.disknilai - d.diskabcnominal, d.hargajual,
           (SELECT COALESCE(SUM(k.stok_in - k.stok_out), 0) FROM kartu_stok k
             WHERE k.kodebarang = d.kodebarang AND k.idgudang = h.idgudang)
      FROM terimadetail d JOIN terima h ON h.nofaktur = d.nofaktur
     WHERE d.nofaktur = nofaktur_in
     ORDER BY d.nourut, d.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT DISTINCT d.kodebarang, h.idgudang
        FROM terimadetail d JOIN terima h ON h.nofaktur = d.nofaktur
       WHERE d.nofaktur = nofaktur_in AND h.idgudang IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga, v_hargajual, v_saldo;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
        SET v_harga = v_harga / NULLIF(v_faktor, 0);
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_gudang, v_nourut, nofaktur_in, v_tanggal,
            v_qty, v_harga, 0, 0, 2, (v_saldo + v_qty) * v_harga, v_user);

    INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan)
    VALUES (v_kode, 1, v_hargajual, v_satuan)
    ON DUPLICATE KEY UPDATE barang_harga.kodebarang = barang_harga.kodebarang;
    UPDATE barang SET hargapokok = ROUND(v_harga) WHERE kodebarang = v_kode;
    UPDATE barang_harga SET hargajual = v_hargajual WHERE kodebarang = v_kode AND idharga = 1;
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returkeluar`$$
CREATE PROCEDURE `sp_kartu_stok_returkeluar`(IN noreturjual_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, h.idgudangretur, h.tanggal, h.iduser, d.qty, d.idsatuan, kd.hargajual
      FROM returkeluar_detail d
      JOIN returkeluar h ON h.noreturjual = d.noreturjual
      JOIN keluardetail kd ON kd.nonota = h.nonota AND kd.kodebarang = d.kodebarang
     WHERE d.noreturjual = noreturjual_in
     ORDER BY d.kodebarang, kd.nourut;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT DISTINCT d.kodebarang, h.idgudangretur AS idgudang
        FROM returkeluar_detail d JOIN returkeluar h ON h.noreturjual = d.noreturjual
       WHERE d.noreturjual = noreturjual_in AND h.idgudangretur IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
        SET v_harga = v_harga / NULLIF(v_faktor, 0);
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_gudang, v_nourut, noreturjual_in, v_tanggal,
            v_qty, v_harga, 0, 0, 6, v_qty * v_harga, v_user);
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returterima`$$
CREATE PROCEDURE `sp_kartu_stok_returterima`(IN noreturbeli_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan, td.hargabeli
      FROM returterima_detail d
      JOIN returterima h ON h.noreturbeli = d.noreturbeli
      JOIN terimadetail td ON td.nofaktur = h.nofaktur AND td.kodebarang = d.kodebarang
     WHERE d.noreturbeli = noreturbeli_in
     ORDER BY d.kodebarang, td.nourut;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT DISTINCT d.kodebarang, h.idgudang
        FROM returterima_detail d JOIN returterima h ON h.noreturbeli = d.noreturbeli
       WHERE d.noreturbeli = noreturbeli_in AND h.idgudang IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
        SET v_harga = v_harga / NULLIF(v_faktor, 0);
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_gudang, v_nourut, noreturbeli_in, v_tanggal,
            0, 0, v_qty, v_harga, 5, v_qty * v_harga, v_user);
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_taking`$$
CREATE PROCEDURE `sp_kartu_stok_taking`(IN nostoktaking_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, d.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan, d.harga
      FROM stoktaking_detail d JOIN stoktaking h ON h.nostoktaking = d.nostoktaking
     WHERE d.nostoktaking = nostoktaking_in
     ORDER BY d.nourut, d.kodebarang, d.idgudang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT DISTINCT d.kodebarang, d.idgudang
        FROM stoktaking_detail d JOIN stoktaking h ON h.nostoktaking = d.nostoktaking
       WHERE d.nostoktaking = nostoktaking_in) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
        SET v_harga = v_harga / NULLIF(v_faktor, 0);
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    IF v_qty > 0 THEN
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nostoktaking_in, v_tanggal,
              v_qty, v_harga, 0, 0, 4, v_qty * v_harga, v_user);
    ELSEIF v_qty < 0 THEN
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nostoktaking_in, v_tanggal,
              0, 0, -v_qty, v_harga, 4, -v_qty * v_harga, v_user);
    ELSE
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nostoktaking_in, v_tanggal,
              0, 0, 0, 0, 4, 0, v_user);
    END IF;
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_mutasi`$$
CREATE PROCEDURE `sp_kartu_stok_mutasi`(IN nomutasistok_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_lines INT DEFAULT 0;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_asal INT;
  DECLARE v_tujuan INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  DECLARE cur_lines CURSOR FOR
    SELECT d.kodebarang, h.idgudang_asal, h.idgudang_tujuan, h.tanggal, h.iduser, d.qty, d.idsatuan,
           b.hargapokok
      FROM mutasistok_detail d
      JOIN mutasistok h ON h.nomutasistok = d.nomutasistok
      LEFT JOIN barang b ON b.kodebarang = d.kodebarang
     WHERE d.nomutasistok = nomutasistok_in
     ORDER BY d.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT d.kodebarang, h.idgudang_asal AS idgudang
        FROM mutasistok_detail d JOIN mutasistok h ON h.nomutasistok = d.nomutasistok
       WHERE d.nomutasistok = nomutasistok_in AND h.idgudang_asal IS NOT NULL
      UNION
      SELECT d.kodebarang, h.idgudang_tujuan
        FROM mutasistok_detail d JOIN mutasistok h ON h.nomutasistok = d.nomutasistok
       WHERE d.nomutasistok = nomutasistok_in AND h.idgudang_tujuan IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_kode, v_asal, v_tujuan, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;
    SET v_lines = v_lines + 1;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_asal FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_asal, v_nourut, nomutasistok_in, v_tanggal,
            0, 0, v_qty, v_harga, 3, -v_qty * v_harga, v_user);

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_tujuan FOR UPDATE;
    INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                            stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
    VALUES (v_kode, v_tujuan, v_nourut, nomutasistok_in, v_tanggal,
            v_qty, v_harga, 0, 0, 3, v_qty * v_harga, v_user);
  END LOOP;
  CLOSE cur_lines;

  IF v_lines = 0 THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_penukaran_pelanggan`$$
CREATE PROCEDURE `sp_kartu_stok_penukaran_pelanggan`(IN nopenukaranpelanggan_in VARCHAR(20), IN jenis_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_sisi INT;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  /* side 1: goods returned by the customer, into the damaged-goods warehouse;
     side 2: replacement goods given to the customer, out of the standard warehouse */
  DECLARE cur_lines CURSOR FOR
    SELECT l.sisi, l.kodebarang, l.idgudang, l.tanggal, l.iduser, l.qty, l.idsatuan, l.harga FROM (
      SELECT 1 AS sisi, d.nourut, d.kodebarang, h.idgudangbs AS idgudang, h.tglpengembalian AS tanggal,
             h.iduser, d.qty, d.idsatuan, d.harga
        FROM penukaran_pelanggan_bs d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in AND jenis_in IN ('semua', 'pengembalian')
      UNION ALL
      SELECT 2, d.nourut, d.kodebarang, h.idgudangstandart, h.tglpenukaran,
             h.iduser, d.qty, d.idsatuan, d.harga
        FROM penukaran_pelanggan_standart d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in AND jenis_in IN ('semua', 'penukaran')) l
     ORDER BY l.sisi, l.nourut, l.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT d.kodebarang, h.idgudangbs AS idgudang
        FROM penukaran_pelanggan_bs d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in AND h.idgudangbs IS NOT NULL
      UNION
      SELECT d.kodebarang, h.idgudangstandart
        FROM penukaran_pelanggan_standart d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in AND h.idgudangstandart IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_sisi, v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    IF v_sisi = 1 THEN
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nopenukaranpelanggan_in, v_tanggal,
              v_qty, v_harga, 0, 0, 9, v_qty * v_harga, v_user);
    ELSE
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nopenukaranpelanggan_in, v_tanggal,
              0, 0, v_qty, v_harga, 10, -v_qty * v_harga, v_user);
    END IF;
  END LOOP;
  CLOSE cur_lines;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_penukaran_supplier`$$
CREATE PROCEDURE `sp_kartu_stok_penukaran_supplier`(IN nopenukaransupplier_in VARCHAR(20), IN jenis_in VARCHAR(20))
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_sisi INT;
  DECLARE v_kode VARCHAR(20);
  DECLARE v_gudang INT;
  DECLARE v_tanggal DATETIME;
  DECLARE v_user INT;
  DECLARE v_qty DECIMAL(38,12);
  DECLARE v_satuan INT;
  DECLARE v_harga DECIMAL(38,12);
  DECLARE v_dasar INT;
  DECLARE v_faktor DECIMAL(38,12);
  DECLARE v_nourut INT;
  /* side 1: damaged goods given back to the supplier, out of the damaged-goods warehouse;
     side 2: replacement goods received from the supplier, into the standard warehouse */
  DECLARE cur_lines CURSOR FOR
    SELECT l.sisi, l.kodebarang, l.idgudang, l.tanggal, l.iduser, l.qty, l.idsatuan, l.harga FROM (
      SELECT 1 AS sisi, d.nourut, d.kodebarang, h.idgudangbs AS idgudang, h.tglpengembalian AS tanggal,
             h.iduser, d.qty, d.idsatuan, d.harga
        FROM penukaran_supplier_bs d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in AND jenis_in IN ('semua', 'pengembalian')
      UNION ALL
      SELECT 2, d.nourut, d.kodebarang, h.idgudangstandart, h.tglpenukaran,
             h.iduser, d.qty, d.idsatuan, d.harga
        FROM penukaran_supplier_standart d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in AND jenis_in IN ('semua', 'penukaran')) l
     ORDER BY l.sisi, l.nourut, l.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT p.kodebarang, p.idgudang FROM (
      SELECT d.kodebarang, h.idgudangbs AS idgudang
        FROM penukaran_supplier_bs d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in AND h.idgudangbs IS NOT NULL
      UNION
      SELECT d.kodebarang, h.idgudangstandart
        FROM penukaran_supplier_standart d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in AND h.idgudangstandart IS NOT NULL) p
     ORDER BY p.kodebarang, p.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  OPEN cur_lines;
  read_lines: LOOP
    FETCH cur_lines INTO v_sisi, v_kode, v_gudang, v_tanggal, v_user, v_qty, v_satuan, v_harga;
    IF v_done THEN
      LEAVE read_lines;
    END IF;

    SELECT MAX(b.idsatuan) INTO v_dasar FROM barang b WHERE b.kodebarang = v_kode;
    IF v_satuan <> v_dasar THEN
      SELECT MAX(s.jumlahkonv * s.jumlahasli) INTO v_faktor FROM barang_satuan s
       WHERE s.kodebarang = v_kode AND s.idsatuan_konv = v_satuan;
      IF v_faktor IS NOT NULL THEN
        SET v_qty = v_qty * v_faktor;
      END IF;
    END IF;

    SELECT COALESCE(MAX(k.nourut), 0) + 1 INTO v_nourut FROM kartu_stok k
     WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
    IF v_sisi = 1 THEN
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nopenukaransupplier_in, v_tanggal,
              0, 0, v_qty, v_harga, 7, -v_qty * v_harga, v_user);
    ELSE
      INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                              stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
      VALUES (v_kode, v_gudang, v_nourut, nopenukaransupplier_in, v_tanggal,
              v_qty, v_harga, 0, 0, 8, v_qty * v_harga, v_user);
    END IF;
  END LOOP;
  CLOSE cur_lines;
END$$

DROP PROCEDURE IF EXISTS `sp_kode`$$
CREATE PROCEDURE `sp_kode`(IN tabel2 VARCHAR(30), OUT kode2 VARCHAR(20))
BEGIN
  /* The counter row stays locked until the transaction of the caller ends, so two
     workstations drawing a number of the same kind at once get consecutive numbers. */
  DECLARE v_id INT DEFAULT NULL;
  DECLARE v_noakhir INT DEFAULT NULL;
  DECLARE v_prefix VARCHAR(5) DEFAULT NULL;
  SET kode2 = NULL;
  SELECT MIN(t.idnomor) INTO v_id FROM tempnomor t WHERE t.tabel = tabel2;
  IF v_id IS NOT NULL THEN
    SELECT COALESCE(t.noakhir, 0) + 1, t.prefix INTO v_noakhir, v_prefix
      FROM tempnomor t WHERE t.idnomor = v_id FOR UPDATE;
    SET kode2 = CONCAT(v_prefix, RIGHT(10000000 + v_noakhir, 7));
    UPDATE tempnomor SET noakhir = v_noakhir WHERE idnomor = v_id;
  END IF;
END$$
