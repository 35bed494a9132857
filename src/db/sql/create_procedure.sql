/* Tokora stored procedures: the stock card and document numbering.
   The program sends the statements of this script one at a time.

   Every stock-card procedure lists the card rows of its document in the session table
   tmp_kartu_stok_baris (sp_kartu_stok_mulai makes it empty) and hands them to
   sp_kartu_stok_tulis, which does what all of them share:

   - Locking. The items of the document are locked (their barang rows, FOR UPDATE) one by one
     in code order before anything else is read or written, so two documents booking the same
     items wait for each other in one order and never deadlock, whatever the order of their
     lines. A save that writes the document's lines before calling the procedure must lock the
     items first (ItemLock in the program): writing a line takes a shared lock on its item,
     and two saves holding shared locks on the same item deadlock once one of them needs the
     item itself (the receipt writes its cost price). A caller that holds those locks already
     names the document in @kw_barang_terkunci just before the call; its items are then not
     locked a second time. The mark is read and cleared as the rows are written and holds
     only for the document it names.
   - barang_stok. The (item, warehouse) pairs of the document are added in key order.
   - Unit conversion. A line whose unit is not the base unit of the item is converted through
     barang_satuan: the quantity is multiplied by jumlahkonv * jumlahasli (the base units in one
     line unit) and, where the price of the document is a price per line unit, the price is
     divided by that same number. A line whose unit has no conversion row keeps its quantity
     and price and is booked like the others.
   - Numbering. A row gets as nourut 1 + the largest nourut of its item and warehouse, read
     with a locking read under the item's lock; rows of one item and warehouse are numbered in
     the order of the document's lines. The balance that harga_saldo starts from is read under
     the same lock.

   Rows are written in code order; within an item and warehouse they keep the order of the
   lines, so the card is the one the lines would give one at a time. */

DROP PROCEDURE IF EXISTS `sp_kartu_stok_mulai`$$
CREATE PROCEDURE `sp_kartu_stok_mulai`()
BEGIN
  /* The card rows a document is about to write, in the order of its lines. */
  DROP TEMPORARY TABLE IF EXISTS tmp_kartu_stok_baris;
  CREATE TEMPORARY TABLE tmp_kartu_stok_baris (
    urut INT NOT NULL AUTO_INCREMENT,
    kodebarang VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci NULL,
    idgudang INT NULL,
    tanggal DATETIME NULL,
    iduser INT NULL,
    qty DECIMAL(38,12) NULL,
    idsatuan INT NULL,
    harga DECIMAL(38,12) NULL,
    hargajual DECIMAL(19,4) NULL,
    /* 1: the price is one of the line's unit and is divided by the conversion */
    bagi TINYINT NOT NULL DEFAULT 0,
    /* 1: priced at the item's cost price, read once the item is locked */
    hargapokok TINYINT NOT NULL DEFAULT 0,
    jenis INT NOT NULL,
    /* 1 in, -1 out, 0 by the sign of the quantity */
    arah TINYINT NOT NULL,
    /* harga_saldo = ((balance before the document when saldo = 1, else 0) + tanda * quantity) * price */
    saldo TINYINT NOT NULL DEFAULT 0,
    tanda TINYINT NOT NULL DEFAULT 1,
    /* 0: no card row, only the pair in barang_stok */
    tulis TINYINT NOT NULL DEFAULT 1,
    faktor DECIMAL(38,12) NULL,
    nourut_akhir INT NULL,
    saldo_awal DECIMAL(38,12) NULL,
    PRIMARY KEY (urut),
    /* Ordered, not hashed (the MEMORY default): the procedures step through the items and
       warehouses in code order (MIN ... WHERE kodebarang > ...) and group by them, which a hash
       key cannot serve; every step would read the whole table. */
    KEY USING BTREE (kodebarang, idgudang)
  ) ENGINE=MEMORY;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_tulis`$$
CREATE PROCEDURE `sp_kartu_stok_tulis`(IN kodetransaksi_in VARCHAR(20), IN wajib_baris TINYINT)
BEGIN
  DECLARE v_kode VARCHAR(20) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
  DECLARE v_gudang INT;
  DECLARE v_ada INT;
  DECLARE v_akhir INT;
  DECLARE v_saldo DECIMAL(38,12);
  DECLARE v_terkunci TINYINT DEFAULT
    COALESCE(CAST(@kw_barang_terkunci AS BINARY) = CAST(kodetransaksi_in AS BINARY), 0);
  SET @kw_barang_terkunci = NULL;

  /* A document without lines fails as a line without an item would. */
  IF wajib_baris = 1 AND NOT EXISTS (SELECT 1 FROM tmp_kartu_stok_baris) THEN
    SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1048, MESSAGE_TEXT = 'Column ''kodebarang'' cannot be null';
  END IF;

  /* Items in code order: lock each (unless the caller holds the lock), then read its card per
     warehouse under that lock. */
  SELECT MIN(t.kodebarang) INTO v_kode FROM tmp_kartu_stok_baris t;
  WHILE v_kode IS NOT NULL DO
    IF v_terkunci = 0 THEN
      SELECT COUNT(*) INTO v_ada FROM barang b WHERE b.kodebarang = v_kode FOR UPDATE;
    END IF;
    SELECT MIN(t.idgudang) INTO v_gudang FROM tmp_kartu_stok_baris t
     WHERE t.kodebarang = v_kode AND t.tulis = 1;
    WHILE v_gudang IS NOT NULL DO
      SELECT COALESCE(MAX(k.nourut), 0) INTO v_akhir FROM kartu_stok k
       WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang FOR UPDATE;
      SELECT COALESCE(SUM(k.stok_in - k.stok_out), 0) INTO v_saldo FROM kartu_stok k
       WHERE k.kodebarang = v_kode AND k.idgudang = v_gudang;
      UPDATE tmp_kartu_stok_baris SET nourut_akhir = v_akhir, saldo_awal = v_saldo
       WHERE kodebarang = v_kode AND idgudang = v_gudang;
      SELECT MIN(t.idgudang) INTO v_gudang FROM tmp_kartu_stok_baris t
       WHERE t.kodebarang = v_kode AND t.tulis = 1 AND t.idgudang > v_gudang;
    END WHILE;
    SELECT MIN(t.kodebarang) INTO v_kode FROM tmp_kartu_stok_baris t WHERE t.kodebarang > v_kode;
  END WHILE;

  INSERT INTO barang_stok (kodebarang, idgudang)
    SELECT DISTINCT t.kodebarang, t.idgudang FROM tmp_kartu_stok_baris t
     WHERE t.idgudang IS NOT NULL
     ORDER BY t.kodebarang, t.idgudang
  ON DUPLICATE KEY UPDATE barang_stok.idgudang = barang_stok.idgudang;

  UPDATE tmp_kartu_stok_baris t JOIN barang b ON b.kodebarang = t.kodebarang
     SET t.harga = b.hargapokok
   WHERE t.hargapokok = 1;

  UPDATE tmp_kartu_stok_baris t JOIN barang b ON b.kodebarang = t.kodebarang
     SET t.faktor = (SELECT MAX(s.jumlahkonv * s.jumlahasli) FROM barang_satuan s
                      WHERE s.kodebarang = t.kodebarang AND s.idsatuan_konv = t.idsatuan)
   WHERE t.idsatuan <> b.idsatuan;
  UPDATE tmp_kartu_stok_baris
     SET qty = qty * faktor,
         harga = CASE WHEN bagi = 1 THEN harga / NULLIF(faktor, 0) ELSE harga END
   WHERE faktor IS NOT NULL;

  INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal,
                          stok_in, harga_in, stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
  SELECT r.kodebarang, r.idgudang,
         r.nourut_akhir + ROW_NUMBER() OVER (PARTITION BY r.kodebarang, r.idgudang ORDER BY r.urut),
         kodetransaksi_in, r.tanggal,
         CASE WHEN r.arah_baris = 1 THEN r.jumlah ELSE 0 END,
         CASE WHEN r.arah_baris = 1 THEN r.harga ELSE 0 END,
         CASE WHEN r.arah_baris = -1 THEN r.jumlah ELSE 0 END,
         CASE WHEN r.arah_baris = -1 THEN r.harga ELSE 0 END,
         r.jenis,
         CASE WHEN r.arah_baris = 0 THEN 0
              ELSE (CASE WHEN r.saldo = 1 THEN r.saldo_awal ELSE 0 END + r.tanda * r.jumlah) * r.harga END,
         r.iduser
    FROM (SELECT t.*,
                 CASE WHEN t.arah <> 0 THEN t.arah WHEN t.qty > 0 THEN 1 WHEN t.qty < 0 THEN -1 ELSE 0 END
                   AS arah_baris,
                 CASE WHEN t.arah = 0 THEN ABS(t.qty) ELSE t.qty END AS jumlah
            FROM tmp_kartu_stok_baris t
           WHERE t.tulis = 1) r
   ORDER BY r.kodebarang, r.idgudang, r.urut;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_keluar`$$
CREATE PROCEDURE `sp_kartu_stok_keluar`(IN nonota_in VARCHAR(20))
BEGIN
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    bagi, jenis, arah, saldo, tanda)
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan,
           (d.hargajual - d.diskpersen / 100 * d.hargajual - d.disknilai)
             * (1 - CASE WHEN COALESCE(h.subtotal, 0) = 0 THEN 0
                         ELSE h.diskpersen / 100 + h.disknilai / h.subtotal END),
           1, 1, -1, 1, -1
      FROM keluardetail d JOIN keluar h ON h.nonota = d.nonota
     WHERE d.nonota = nonota_in
     ORDER BY d.nourut;
  CALL sp_kartu_stok_tulis(nonota_in, 1);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_cek_keluar`$$
CREATE PROCEDURE `sp_kartu_stok_cek_keluar`()
BEGIN
  /* Run after a stock-card procedure that takes goods out, before the commit: fails (45000,
     'stok tidak cukup') when the rows of an item outside "Jasa" take more from a warehouse than
     its balance before the document, read under the item's lock. The rows stay in
     tmp_kartu_stok_baris for the message; the caller rolls back. */
  /* The item's group is read only for the pairs that are short. */
  IF EXISTS (SELECT 1 FROM (SELECT t.kodebarang FROM tmp_kartu_stok_baris t WHERE t.tulis = 1
                             GROUP BY t.kodebarang, t.idgudang
                            HAVING SUM(t.qty) > MAX(COALESCE(t.saldo_awal, 0))) s
              WHERE NOT EXISTS (SELECT 1 FROM barang b WHERE b.kodebarang = s.kodebarang AND b.grup = 'Jasa'))
  THEN
    SIGNAL SQLSTATE '45000' SET MYSQL_ERRNO = 1644, MESSAGE_TEXT = 'stok tidak cukup';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_terima`$$
CREATE PROCEDURE `sp_kartu_stok_terima`(IN nofaktur_in VARCHAR(20))
BEGIN
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga, hargajual,
                                    bagi, jenis, arah, saldo, tanda)
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan,
           d.hargabeli - d.disknominal - d.disknilai - d.diskabcnominal, d.hargajual,
           1, 2, 1, 1, 1
      FROM terimadetail d JOIN terima h ON h.nofaktur = d.nofaktur
     WHERE d.nofaktur = nofaktur_in
     ORDER BY d.nourut, d.kodebarang;
  CALL sp_kartu_stok_tulis(nofaktur_in, 1);

  /* The items' prices, while they are locked: the level-1 selling price (a row in the line's
     unit when the item has none yet) and the cost price per base unit. */
  INSERT INTO barang_harga (kodebarang, idharga, hargajual, idsatuan)
    SELECT t.kodebarang, 1, t.hargajual, t.idsatuan FROM tmp_kartu_stok_baris t
     ORDER BY t.kodebarang, t.urut
  ON DUPLICATE KEY UPDATE barang_harga.kodebarang = barang_harga.kodebarang;
  UPDATE barang b JOIN tmp_kartu_stok_baris t ON t.kodebarang = b.kodebarang
     SET b.hargapokok = ROUND(t.harga);
  UPDATE barang_harga p JOIN tmp_kartu_stok_baris t ON t.kodebarang = p.kodebarang
     SET p.hargajual = t.hargajual
   WHERE p.idharga = 1;
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returkeluar`$$
CREATE PROCEDURE `sp_kartu_stok_returkeluar`(IN noreturjual_in VARCHAR(20))
BEGIN
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    bagi, jenis, arah, saldo, tanda)
    /* One row per return line, also when the goods out holds the item on several lines: priced
       at the selling price of its first line, turned into the return line's unit. */
    SELECT d.kodebarang, h.idgudangretur, h.tanggal, h.iduser, d.qty, d.idsatuan,
           (SELECT kd.hargajual
                   / CASE WHEN kd.idsatuan = b.idsatuan THEN 1
                          ELSE COALESCE((SELECT MAX(s.jumlahkonv * s.jumlahasli) FROM barang_satuan s
                                          WHERE s.kodebarang = kd.kodebarang AND s.idsatuan_konv = kd.idsatuan), 1) END
                   * CASE WHEN d.idsatuan = b.idsatuan THEN 1
                          ELSE COALESCE((SELECT MAX(s.jumlahkonv * s.jumlahasli) FROM barang_satuan s
                                          WHERE s.kodebarang = d.kodebarang AND s.idsatuan_konv = d.idsatuan), 1) END
              FROM keluardetail kd
             WHERE kd.nonota = h.nonota AND kd.kodebarang = d.kodebarang
             ORDER BY kd.nourut LIMIT 1),
           1, 6, 1, 0, 1
      FROM returkeluar_detail d
      JOIN returkeluar h ON h.noreturjual = d.noreturjual
      JOIN barang b ON b.kodebarang = d.kodebarang
     WHERE d.noreturjual = noreturjual_in
       AND EXISTS (SELECT 1 FROM keluardetail kd WHERE kd.nonota = h.nonota AND kd.kodebarang = d.kodebarang)
     ORDER BY d.kodebarang;
  CALL sp_kartu_stok_tulis(noreturjual_in, 1);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returterima`$$
CREATE PROCEDURE `sp_kartu_stok_returterima`(IN noreturbeli_in VARCHAR(20))
BEGIN
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    bagi, jenis, arah, saldo, tanda)
    SELECT d.kodebarang, h.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan, td.hargabeli,
           1, 5, -1, 0, 1
      FROM returterima_detail d
      JOIN returterima h ON h.noreturbeli = d.noreturbeli
      JOIN terimadetail td ON td.nofaktur = h.nofaktur AND td.kodebarang = d.kodebarang
     WHERE d.noreturbeli = noreturbeli_in
     ORDER BY d.kodebarang, td.nourut;
  CALL sp_kartu_stok_tulis(noreturbeli_in, 1);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_taking`$$
CREATE PROCEDURE `sp_kartu_stok_taking`(IN nostoktaking_in VARCHAR(20))
BEGIN
  /* in or out by the sign of the difference; a line of 0 writes a row of zeros */
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    bagi, jenis, arah, saldo, tanda)
    SELECT d.kodebarang, d.idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan, d.harga,
           1, 4, 0, 0, 1
      FROM stoktaking_detail d JOIN stoktaking h ON h.nostoktaking = d.nostoktaking
     WHERE d.nostoktaking = nostoktaking_in
     ORDER BY d.nourut, d.kodebarang, d.idgudang;
  CALL sp_kartu_stok_tulis(nostoktaking_in, 1);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_mutasi`$$
CREATE PROCEDURE `sp_kartu_stok_mutasi`(IN nomutasistok_in VARCHAR(20))
BEGIN
  /* out of the source, then into the destination, both at the item's cost price */
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan,
                                    hargapokok, jenis, arah, saldo, tanda)
    SELECT l.kodebarang, l.idgudang, l.tanggal, l.iduser, l.qty, l.idsatuan, 1, 3, l.arah, 0, l.arah FROM (
      SELECT d.kodebarang, h.idgudang_asal AS idgudang, h.tanggal, h.iduser, d.qty, d.idsatuan,
             -1 AS arah, 1 AS sisi
        FROM mutasistok_detail d JOIN mutasistok h ON h.nomutasistok = d.nomutasistok
       WHERE d.nomutasistok = nomutasistok_in
      UNION ALL
      SELECT d.kodebarang, h.idgudang_tujuan, h.tanggal, h.iduser, d.qty, d.idsatuan, 1, 2
        FROM mutasistok_detail d JOIN mutasistok h ON h.nomutasistok = d.nomutasistok
       WHERE d.nomutasistok = nomutasistok_in) l
     ORDER BY l.kodebarang, l.sisi;
  CALL sp_kartu_stok_tulis(nomutasistok_in, 1);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_penukaran_pelanggan`$$
CREATE PROCEDURE `sp_kartu_stok_penukaran_pelanggan`(IN nopenukaranpelanggan_in VARCHAR(20), IN jenis_in VARCHAR(20))
BEGIN
  /* side 1: goods returned by the customer, into the damaged-goods warehouse;
     side 2: replacement goods given to the customer, out of the standard warehouse.
     Every line keeps its pair in barang_stok, also a line that jenis_in leaves out. */
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    jenis, arah, saldo, tanda, tulis)
    SELECT l.kodebarang, l.idgudang, l.tanggal, l.iduser, l.qty, l.idsatuan, l.harga,
           CASE l.sisi WHEN 1 THEN 9 ELSE 10 END, l.arah, 0, l.arah, l.tulis FROM (
      SELECT 1 AS sisi, d.nourut, d.kodebarang, h.idgudangbs AS idgudang, h.tglpengembalian AS tanggal,
             h.iduser, d.qty, d.idsatuan, d.harga, 1 AS arah,
             jenis_in IN ('semua', 'pengembalian') AS tulis
        FROM penukaran_pelanggan_bs d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in
      UNION ALL
      SELECT 2, d.nourut, d.kodebarang, h.idgudangstandart, h.tglpenukaran,
             h.iduser, d.qty, d.idsatuan, d.harga, -1, jenis_in IN ('semua', 'penukaran')
        FROM penukaran_pelanggan_standart d
        JOIN penukaran_pelanggan h ON h.nopenukaranpelanggan = d.nopenukaranpelanggan
       WHERE d.nopenukaranpelanggan = nopenukaranpelanggan_in) l
     ORDER BY l.sisi, l.nourut, l.kodebarang;
  CALL sp_kartu_stok_tulis(nopenukaranpelanggan_in, 0);
END$$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_penukaran_supplier`$$
CREATE PROCEDURE `sp_kartu_stok_penukaran_supplier`(IN nopenukaransupplier_in VARCHAR(20), IN jenis_in VARCHAR(20))
BEGIN
  /* side 1: damaged goods given back to the supplier, out of the damaged-goods warehouse;
     side 2: replacement goods received from the supplier, into the standard warehouse.
     Every line keeps its pair in barang_stok, also a line that jenis_in leaves out. */
  CALL sp_kartu_stok_mulai();
  INSERT INTO tmp_kartu_stok_baris (kodebarang, idgudang, tanggal, iduser, qty, idsatuan, harga,
                                    jenis, arah, saldo, tanda, tulis)
    SELECT l.kodebarang, l.idgudang, l.tanggal, l.iduser, l.qty, l.idsatuan, l.harga,
           CASE l.sisi WHEN 1 THEN 7 ELSE 8 END, l.arah, 0, l.arah, l.tulis FROM (
      SELECT 1 AS sisi, d.nourut, d.kodebarang, h.idgudangbs AS idgudang, h.tglpengembalian AS tanggal,
             h.iduser, d.qty, d.idsatuan, d.harga, -1 AS arah,
             jenis_in IN ('semua', 'pengembalian') AS tulis
        FROM penukaran_supplier_bs d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in
      UNION ALL
      SELECT 2, d.nourut, d.kodebarang, h.idgudangstandart, h.tglpenukaran,
             h.iduser, d.qty, d.idsatuan, d.harga, 1, jenis_in IN ('semua', 'penukaran')
        FROM penukaran_supplier_standart d
        JOIN penukaran_supplier h ON h.nopenukaransupplier = d.nopenukaransupplier
       WHERE d.nopenukaransupplier = nopenukaransupplier_in) l
     ORDER BY l.sisi, l.nourut, l.kodebarang;
  CALL sp_kartu_stok_tulis(nopenukaransupplier_in, 0);
END$$

DROP PROCEDURE IF EXISTS `sp_kode`$$
CREATE PROCEDURE `sp_kode`(IN tabel2 VARCHAR(30), OUT kode2 VARCHAR(20))
BEGIN
  /* The counter row is read and written under its lock. Inside the caller's transaction the
     lock stays until that transaction ends, so two workstations get consecutive numbers and a
     save that is rolled back gives its number back. Called outside a transaction (every
     statement committing by itself), the procedure makes read and write one transaction of
     its own, so that no two callers can read the same counter. */
  DECLARE v_own INT DEFAULT 0;
  DECLARE v_id INT DEFAULT NULL;
  DECLARE v_noakhir INT DEFAULT NULL;
  DECLARE v_prefix VARCHAR(5) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF v_own = 1 THEN
      ROLLBACK;
    END IF;
    RESIGNAL;
  END;
  SET kode2 = NULL;
  IF @@autocommit = 1 AND @@in_transaction = 0 THEN
    START TRANSACTION;
    SET v_own = 1;
  END IF;
  SELECT MIN(t.idnomor) INTO v_id FROM tempnomor t WHERE t.tabel = tabel2;
  IF v_id IS NOT NULL THEN
    SELECT COALESCE(t.noakhir, 0) + 1, t.prefix INTO v_noakhir, v_prefix
      FROM tempnomor t WHERE t.idnomor = v_id FOR UPDATE;
    SET kode2 = CONCAT(v_prefix, RIGHT(10000000 + v_noakhir, 7));
    UPDATE tempnomor SET noakhir = v_noakhir WHERE idnomor = v_id;
  END IF;
  IF v_own = 1 THEN
    COMMIT;
  END IF;
END$$
