#include "host/documents/settlements.h"

#include "platform/ado/ado.h"
#include "platform/forms/convert.h"
#include "platform/forms/dates.h"
#include "platform/forms/numbers.h"
#include "shared/ratetable/ratetable.h"

#include <cmath>

namespace documents {

namespace {

// Money to the ban, a half away from zero on its decimal figure, as the server rounds numeric (1,005 is 1,01).
double toBan(double v) { return forms::roundHalfAway(v, 2); }

// The money's lei: the amount at its rate, to the ban (Valoare).
double inLei(const Settlement& s) { return toBan(s.amount * s.rate); }

QString amountText(double v) { return forms::romanianNumber(v, 2); }

}  // namespace

double rateOn(ado::Connection* c, const QString& currency, const QDate& day) {
  if (currency == QLatin1String("ROL")) return 1;
  const ratetable::RateRead rate = ratetable::readRate(c, currency, day);
  return rate.ok() ? rate.rate : 0;
}

const QStringList& instruments() {
  static const QStringList names{QStringLiteral("Numerar"), QStringLiteral("Ordin de plată"), QStringLiteral("Filă CEC"),
                                 QStringLiteral("Bilet la ordin"), QStringLiteral("Ordin de compensare")};
  return names;
}

double Settlement::amountSettledIn() const {
  if (settledCurrency == currency) return amount;
  return settledRate > 0 ? toBan(amount * rate / settledRate) : 0;
}

double Settlement::unallocated() const {
  double settled = 0;
  for (const SettledItem& i : items) settled += i.amount;
  if (settledCurrency == currency) return toBan(amount - settled);
  // Another currency: what the split took, at that currency's rate of the day, in the money's currency.
  return rate > 0 ? toBan(amount - settled * settledRate / rate) : 0;
}

const QList<SettlementKind>& settlementKinds() {
  static const QList<SettlementKind> kinds{
      {"Incasare", "C", "CapIncasari", "IncasariDefalcate", "NrDocumentIncasare", "Magazin", "NrDocumentIncasat", 111,
       "Incasari", "IN", "IN ", "Alocare Incasare Client", "repRetCust", "IncasariValuta",
       {"Magazine", "Magazin", "Denumire Magazin", "clientul", "Cod Client", "Denumire Client"}},
      {"Plata", "F", "CapPlati", "PlatiDefalcate", "NrDocumentPlata", "Furnizor", "NrDocumentPlatit", 101, "Plati",
       "PL", "PL ", "Alocare Plata Furnizor", "repRetSup", "PlatiValuta",
       {"Furnizori", "Furnizor", "Denumire Furnizor", "furnizorul", "Cod Furnizor", "Denumire Furnizor"}}};
  return kinds;
}

const SettlementKind* findSettlementKind(const QString& name) {
  for (const SettlementKind& k : settlementKinds())
    if (k.name.compare(name, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

QString SettlementStore::openDocuments(const Settlement& s, QVariantList& params) const {
  const bool lei = s.settledCurrency == QLatin1String("ROL");
  params = {s.partner, s.date.date().year(), s.number};
  if (!lei) params << s.settledCurrency;
  return QStringLiteral("SELECT * FROM %1(%2) ORDER BY CONVERT(smalldatetime, [Data Document], 103), Document")
      .arg(lei ? kind_.openInLei : kind_.openInCurrency, lei ? QStringLiteral("?, ?, ?") : QStringLiteral("?, ?, ?, ?"));
}

Settlement SettlementStore::load(const QString& number) {
  ado::RecordsetPtr h = c_->Execute(QStringLiteral("SELECT * FROM %1 WHERE [Document] = ? AND [EC] BETWEEN ? AND ?")
                                        .arg(quoted(kind_.headerTable)),
                                    {number.trimmed(), kind_.cashEc, kind_.cashEc + 4});
  if (h->EOF_()) throw DocumentError(QStringLiteral("Documentul %1 nu există.").arg(number.trimmed()));
  Settlement s;
  auto f = [&](const char* c) { return h->fields()[c].Value(); };
  s.number = f("Document").toString();
  s.partnerNumber = f("DocumentTert").toString();
  s.date = f("DataDoc").toDateTime();
  s.instrument = f("EC").toInt() - kind_.cashEc;
  s.place = f("Banca").toString().trimmed();
  s.partner = f("Tert").toString().trimmed();
  s.partnerName = f("DenumireTert").toString();
  s.currency = f("ValutaIni").toString().trimmed().isEmpty() ? f("TipValuta").toString().trimmed()
                                                             : f("ValutaIni").toString().trimmed();
  s.rate = f("CursValutar").toDouble();
  s.amount = f("ValIni").toDouble();
  s.remarks = f("Explicatie").toString();
  if (kind_.side == QLatin1String("C")) s.advanceRate = f("CotaTVAAvans").toDouble();
  s.validated = f("Validat").toBool();
  s.saved = true;
  s.settledCurrency = s.currency;
  // The split, with the currency of the documents it settles (one currency for the whole split).
  ado::RecordsetPtr r = c_->Execute(
      QStringLiteral("SELECT X.%1 AS [Doc], X.[Suma], X.[DataF], X.[EcF], X.[ValIniF], X.[CursF], "
                     "(SELECT MAX(D.valuta) FROM dbo.DocumenteTerti(?, ?) D WHERE D.document = X.%1) AS [Valuta] "
                     "FROM %2 X WHERE X.%3 = ? AND X.%1 <> 'NEREPARTIZAT' ORDER BY X.[DataF], X.%1")
          .arg(quoted(kind_.splitSettled), quoted(kind_.splitTable), quoted(kind_.splitKey)),
      {kind_.side, s.partner, s.number});
  for (; !r->EOF_(); r->MoveNext()) {
    SettledItem i;
    i.document = r->fields()["Doc"].toString();
    i.amount = r->fields()["Suma"].toDouble();
    i.date = r->fields()["DataF"].Value().toDateTime();
    i.ec = r->fields()["EcF"].toInt();
    i.value = r->fields()["ValIniF"].toDouble();
    i.rate = r->fields()["CursF"].toDouble();
    if (!r->fields()["Valuta"].Value().isNull()) s.settledCurrency = r->fields()["Valuta"].toString().trimmed();
    s.items << i;
  }
  if (s.settledCurrency != s.currency) {
    // The rate of the settled currency that the split was made at: the one of the settlement's day.
    s.settledRate = rateOn(c_, s.settledCurrency, s.date.date());
  }
  return s;
}

void SettlementStore::check(const Settlement& s) {
  const QString partnerField = kind_.side == QLatin1String("C") ? QStringLiteral("Client") : QStringLiteral("Furnizor");
  if (s.partner.trimmed().isEmpty())
    throw DocumentError(QStringLiteral("Câmpul „%1” este gol: alegeți %2 din listă.").arg(partnerField, kind_.partners.what));
  if (s.place.trimmed().isEmpty())
    throw DocumentError(QStringLiteral("Câmpul „Casa / banca” este gol: alegeți casieria sau banca."));
  if (!(s.amount > 0)) throw DocumentError(QStringLiteral("Câmpul „Suma”: scrieți suma (mai mare decât 0)."));
  if (!(s.rate > 0)) throw DocumentError(QStringLiteral("Câmpul „Curs”: scrieți cursul (mai mare decât 0)."));
  if (s.settledCurrency != s.currency && !(s.settledRate > 0))
    throw DocumentError(QStringLiteral("Nu există cursul %1 din %2: scrieți-l în cursul valutar.")
                            .arg(s.settledCurrency, forms::dateText(s.date.date())));
  if (s.partnerNumber.size() > 20)
    throw DocumentError(QStringLiteral("Câmpul „Document” are %1 caractere; încap cel mult 20.").arg(s.partnerNumber.size()));
  if (s.remarks.size() > 100)
    throw DocumentError(QStringLiteral("Câmpul „Explicație” are %1 caractere; încap cel mult 100.").arg(s.remarks.size()));
  if (s.unallocated() < -0.005)
    throw DocumentError(QStringLiteral("Facturile alese însumează mai mult decât suma documentului (cu %1).")
                            .arg(amountText(-s.unallocated())));
}

void SettlementStore::save(Settlement& s) {
  check(s);
  Settlement out = s;
  inTransaction(c_, [&] {
    if (s.saved) {
      // The settlement stays locked until this save ends: another save of it waits, then writes whole.
      ado::RecordsetPtr rs = c_->Execute(
          QStringLiteral("SELECT [Validat] FROM %1 WITH (UPDLOCK) WHERE [Document] = ?").arg(quoted(kind_.headerTable)),
          {s.number});
      if (rs->EOF_()) throw DocumentError(QStringLiteral("Documentul %1 nu mai există.").arg(s.number));
      if (rs->fields()["Validat"].Value().toBool())
        throw DocumentError(QStringLiteral("Documentul %1 este validat: se poate doar vizualiza.").arg(s.number));
    }
    checkBooksYear(c_, s.date, QStringLiteral("Data"));
    const QVariant closed =
        c_->Execute("SELECT dbo.DataInchisa(?) AS [Data]", {kind_.closedJournal})->fields()["Data"].Value();
    if (!closed.isNull() && s.date.date() <= closed.toDate())
      throw DocumentError(QStringLiteral("Data %1 este în perioada închisă a jurnalului %2 (închis până la %3 inclusiv).")
                              .arg(forms::dateText(s.date.date()), kind_.closedJournal, forms::dateText(closed.toDate())));
    // The partner stays locked until the save ends: two settlements of one partner are checked against its open
    // documents one after the other, so that no invoice is settled twice over.
    const PartnerCatalog& cat = kind_.partners;
    ado::RecordsetPtr p = c_->Execute(QStringLiteral("SELECT %1 AS [Den], [Agent] AS [Ag] FROM %2 WITH (UPDLOCK) WHERE %3 = ?")
                                          .arg(quoted(cat.nameColumn), quoted(cat.table), quoted(cat.codeColumn)),
                                      {s.partner.trimmed()});
    if (p->EOF_())
      throw DocumentError(QStringLiteral("Câmpul „%1”: %2 „%3” nu există.")
                              .arg(kind_.side == QLatin1String("C") ? QStringLiteral("Client") : QStringLiteral("Furnizor"),
                                   cat.what, s.partner.trimmed()) +
                          addedFrom(cat.table));
    if (out.partnerName.trimmed().isEmpty()) out.partnerName = p->fields()["Den"].toString();
    // The money counts to the partner's agent, as its invoices do.
    const QVariant agent = p->fields()["Ag"].Value();
    QVariant agentName = QVariant(QMetaType(QMetaType::QString));
    if (!agent.isNull()) {
      ado::RecordsetPtr a = c_->Execute("SELECT [Denumire Agent] AS [Den] FROM [Agenti] WHERE [Agent] = ?", {agent});
      if (!a->EOF_()) agentName = a->fields()["Den"].Value();
    }
    const bool cash = s.instrument == 0;
    ado::RecordsetPtr place = c_->Execute(cash ? QStringLiteral("SELECT [Denumire Casierie] AS [Den] FROM [Casierii] WHERE [Cod Casierie] = ?")
                                               : QStringLiteral("SELECT [Descriere] AS [Den] FROM [Banci] WHERE [Cod Banca] = ?"),
                                          {s.place.trimmed()});
    if (place->EOF_())
      throw DocumentError(cash ? QStringLiteral("Câmpul „Casa / banca”: casieria %1 nu există.").arg(s.place)
                               : QStringLiteral("Câmpul „Casa / banca”: banca %1 nu există.").arg(s.place));
    const QString placeName = place->fields()["Den"].toString();

    // Each document of the split is open for at least what it takes, without this settlement's own split;
    // its date, kind, value and rate are those the open documents give.
    QVariantList params;
    const QString open = openDocuments(s, params);
    QHash<QString, int> openRow;
    QList<QVariantMap> openRows;
    for (ado::RecordsetPtr r = c_->Execute(open, params); !r->EOF_(); r->MoveNext()) {
      openRow.insert(r->fields()["Document"].toString().trimmed().toUpper(), int(openRows.size()));
      openRows << QVariantMap{{"data", r->fields()["Data Document"].toString()},
                              {"ec", r->fields()["EC"].toInt()},
                              {"valini", r->fields()["ValIni"].toDouble()},
                              {"sold", r->fields()["Sold"].toDouble()},
                              {"curs", r->fields()["Curs"].toDouble()}};
    }
    for (SettledItem& i : out.items) {
      const auto at = openRow.constFind(i.document.trimmed().toUpper());
      if (at == openRow.cend())
        throw DocumentError(QStringLiteral("Documentul %1 nu mai are nimic de plată: alegeți din nou facturile.").arg(i.document));
      const QVariantMap& row = openRows[*at];
      if (i.amount > row["sold"].toDouble() + 0.005)
        throw DocumentError(QStringLiteral("Documentul %1: suma %2 depășește restul de plată %3.")
                                .arg(i.document, amountText(i.amount), amountText(row["sold"].toDouble())));
      i.date = QDateTime(forms::readDate(row["data"].toString(), s.date.date()).date.value_or(QDate()), QTime(0, 0));
      i.ec = row["ec"].toInt();
      i.value = row["valini"].toDouble();
      i.rate = row["curs"].toDouble();
    }

    if (afterChecks) afterChecks();
    if (!s.saved) {
      const QString used = QStringLiteral("SELECT COUNT(*) AS [N] FROM %1 WHERE [Document] = ?").arg(quoted(kind_.headerTable));
      for (;;) {
        const int n = c_->Execute("SELECT dbo.UrmatorulNumar(?) AS [Nr]", {kind_.counter})->fields()["Nr"].toInt();
        out.number = kind_.numberPrefix + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        if (c_->Execute(used, {out.number})->fields()["N"].toInt() == 0) break;
      }
      c_->Execute(QStringLiteral("INSERT INTO %1 ([Document], [DataDoc], [EC], [Tert]) VALUES (?, ?, ?, ?)")
                      .arg(quoted(kind_.headerTable)),
                  {out.number, s.date, kind_.cashEc + s.instrument, s.partner.trimmed()});
    }
    // A cash receipt saved without a number typed takes the next of the receipts' series, which its paper prints; a
    // payment or a bank receipt the program's own.
    QString number = s.partnerNumber.trimmed();
    if (number.isEmpty())
      number = kind_.side == QLatin1String("C") && s.instrument == 0
                   ? c_->Execute("SELECT dbo.UrmatorulNumarChitanta() AS [Nr]")->fields()["Nr"].toString()
                   : out.number;
    c_->Execute(QStringLiteral("UPDATE %1 SET [DocumentTert] = ?, [DataDoc] = ?, [EC] = ?, [Tert] = ?, [Banca] = ?, "
                               "[Valoare] = ?, [ValIni] = ?, [TipValuta] = ?, [CursValutar] = ?, [Explicatie] = ?, "
                               "[DenumireBanca] = ?, [ValutaIni] = ?, [DenumireTert] = ?, [Agent] = ?, [DenumireAgent] = ? "
                               "WHERE [Document] = ?")
                    .arg(quoted(kind_.headerTable)),
                {number, s.date, kind_.cashEc + s.instrument, s.partner.trimmed(), s.place.trimmed(),
                 inLei(s), s.amount, s.currency, s.rate, s.remarks, placeName, s.currency, out.partnerName, agent, agentName,
                 out.number});
    // What a client's receipt leaves unallocated is an advance at its rate, or, without one, money bearing no VAT.
    if (kind_.side == QLatin1String("C"))
      c_->Execute(QStringLiteral("UPDATE %1 SET [CotaTVAAvans] = ? WHERE [Document] = ?").arg(quoted(kind_.headerTable)),
                  {s.advanceRate > 0 && s.unallocated() > 0.005 ? QVariant(s.advanceRate) : QVariant(), out.number});
    c_->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(kind_.splitTable), quoted(kind_.splitKey)),
                {out.number});
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, [Suma], [DataF], [EcF], [ValIniF], [CursF]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(quoted(kind_.splitTable), quoted(kind_.splitKey), quoted(kind_.splitPartner), quoted(kind_.splitSettled));
    for (const SettledItem& i : out.items) {
      if (!(i.amount > 0)) continue;
      c_->Execute(insert, {out.number, s.partner.trimmed(), i.document, toBan(i.amount), i.date, i.ec, i.value, i.rate});
    }
    // Across currencies the lei the money brought are shared among the documents it settles: what is left of it
    // is kept as the partner's advance, written as such.
    if (s.settledCurrency != s.currency && out.unallocated() > 0.005)
      c_->Execute(insert, {out.number, s.partner.trimmed(), QStringLiteral("NEREPARTIZAT"), out.unallocated(), s.date,
                           kind_.cashEc + s.instrument, s.amount, s.rate});
  });
  s.number = out.number;
  s.partnerName = out.partnerName;
  s.items = out.items;
  s.saved = true;
}

}  // namespace documents
