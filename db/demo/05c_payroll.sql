-- pas: retineri si avansuri
-- What the month rows withhold besides the taxes: a garnishment of 15% of the salary earned for one
-- employee in twenty, from a month of the year on, and a material guarantee of 5% for one in ten.
UPDATE sal_sal s SET retineri = round(s.salariurealizat * 0.15, 0)
WHERE s.cod::bigint % 20 = 7 AND s.t >= pg_temp.ri(4902, s.cod::bigint, 1, 9);
UPDATE sal_sal s SET garantii = round(s.salariurealizat * 0.05, 0)
WHERE s.cod::bigint % 10 = 3;

-- The advance of the middle of the month: 40% of the contract salary, paid by the bank (425 = 5121).
UPDATE sal_para SET avans = 40, avansch = '425', avansc = '5121';

-- Two collaborators (Tip "Colaborator", part-time; codes above those of the largest staff): a consultant since
-- October of the last year and a designer on a contract of twelve months since February, paid their contract sum
-- every month they work; their unemployment contribution is the sheet's SOMS (0 today).
INSERT INTO sal_pers (cod, nume, prenume, cnp, sex, datanasterii, dataangajarii, datac, departament, functie, meserie,
                      grupamunca, tip, valuta, timp, durata, invaliditate, localitate, salariu)
VALUES ('99951', 'Ciobanu-Vlădescu', 'Mădălina-Ecaterina', pg_temp.cnp('288041240003'), '1', DATE '1988-04-12', make_date(@Y@ - 1, 10, 1),
        make_date(@Y@ - 1, 9, 25), 'Administratie', 'Consultant', 'Consultant', 'Conditii normale de munca', 'Colaborator', 'ROL',
        '4', '0', 'Nu', 'Bucuresti', 4500),
       ('99952', 'Șerbănescu', 'Tudor-Ilie', pg_temp.cnp('192030540004'), '0', DATE '1992-03-05', make_date(@Y@, 2, 1), make_date(@Y@, 1, 28),
        'Vanzari', 'Designer', 'Designer', 'Conditii normale de munca', 'Colaborator', 'ROL', '2', '12', 'Nu', 'Voluntari', 6200);
INSERT INTO sal_sal (cod, t, grupamunca, salariurealizat)
SELECT p.cod, m, p.grupamunca, p.salariu
FROM sal_pers p CROSS JOIN generate_series(1, 12) AS m
WHERE p.tip = 'Colaborator' AND p.dataangajarii < make_date(@Y@, m, 1) + interval '1 month';
