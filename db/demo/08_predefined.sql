-- Demo company generator, part 8: the accountant's predefined entries (the accounts of the month's recurring
-- entries, each line titled as the chart of accounts titles it).

-- pas: inregistrari predefinite
INSERT INTO zconta_idef (idinregistrare, descriere) VALUES
 (1, 'Salarii lunare – statul de plată cu reținerile și contribuțiile'),
 (2, 'Plata salariilor prin bancă'),
 (3, 'Chirie spațiu comercial – factura lunară a proprietarului'),
 (4, 'Amortizarea lunară a mijloacelor fixe – utilaje și mijloace de transport'),
 (5, 'Comisioane bancare reținute din extras – „Banca Comercială”');

INSERT INTO zconta_liniidef (crtinreg, crt, cont, denum)
SELECT x.inreg, x.crt, x.cont, p."titlu cont"
FROM (VALUES (1, 1, '641'), (1, 2, '421'), (1, 3, '4315'), (1, 4, '4316'), (1, 5, '444'), (1, 6, '646'), (1, 7, '436'),
             (2, 1, '421'), (2, 2, '5121.1'),
             (3, 1, '612'), (3, 2, '4426'), (3, 3, '401.1'),
             (4, 1, '6811'), (4, 2, '2813'), (4, 3, '2814'),
             (5, 1, '627'), (5, 2, '5121.1')) AS x (inreg, crt, cont)
JOIN zconta_plan p ON p.cont = x.cont;
