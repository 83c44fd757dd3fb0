/*
 * Adapts a goods line collection to the store interface by copying fields between LineRecord and
 * the collection's own line objects. Positions pass through unchanged and count from 1, so the
 * last line is at Count(). Nothing is cached here: each call goes to the collection behind col_,
 * which the adapter does not own and which has to be set before the first call.
 */
#include "editors/template/linestore.h"

#include "shared/rowmodel/linemodel.h"

namespace lines {

int CollectionStore::count() const { return col_->Count(); }

LineRecord CollectionStore::read(int position) const {
  const clsLiniiS* l = col_->Item(position);
  LineRecord r;
  r.key = l->Key();
  r.text = l->tText();
  r.code = l->CodProdus();
  r.name = l->DenumireProdus();
  r.quantity = l->Cantitate();
  r.price = l->Pret();
  r.discount = l->Discount();
  r.vat = l->Tva();
  r.excise = l->Accize();
  r.net = l->ValoareNeta();
  r.customs = l->TaxeVamale();
  r.customsCode = l->CodVamal();
  r.kind = l->Tip();
  return r;
}

void CollectionStore::set(int position, const LineRecord& r) {
  clsLiniiS* l = col_->Item(position);
  // The key is narrowed to 16 signed bits and the kind to 8 unsigned ones, so larger values would
  // not read back as they were given.
  l->setKey(qint16(r.key));
  l->settText(r.text);
  l->setCodProdus(r.code);
  l->setDenumireProdus(r.name);
  l->setCantitate(r.quantity);
  l->setPret(r.price);
  l->setDiscount(r.discount);
  l->setTva(r.vat);
  l->setAccize(r.excise);
  l->setValoareNeta(r.net);
  l->setTaxeVamale(r.customs);
  l->setCodVamal(r.customsCode);
  l->setTip(quint8(r.kind));
}

// The edited columns travel in a temporary line; net value and customs columns are left out of it
// because they are not the editor's to write. Use set() when those must be written too.
void CollectionStore::update(int position, const LineRecord& r) {
  clsLiniiS source;
  source.setKey(qint16(r.key));
  source.settText(r.text);
  source.setCodProdus(r.code);
  source.setDenumireProdus(r.name);
  source.setCantitate(r.quantity);
  source.setPret(r.price);
  source.setDiscount(r.discount);
  source.setTva(r.vat);
  source.setAccize(r.excise);
  source.setTip(quint8(r.kind));
  col_->Update(&source, qint16(position));
}

void CollectionStore::append(const LineRecord& r) {
  clsLiniiS* l = col_->Add(qint16(r.key), r.text, r.code, r.name, r.quantity, r.price, r.discount, r.vat,
                           quint8(r.kind), r.excise, QString());
  // The collection's Add takes no customs columns; a line that carries them keeps them.
  if (!r.customsCode.isEmpty()) l->setCodVamal(r.customsCode);
  if (r.customs != 0) l->setTaxeVamale(r.customs);
}

void CollectionStore::insertEmpty(int position) { col_->Insereaza(qint16(position)); }
void CollectionStore::remove(int position) { col_->Delete(qint16(position)); }
void CollectionStore::removeLast() { col_->Remove(col_->Count()); }
void CollectionStore::markChanged(int position) { col_->Item(position)->setSchimbat(true); }
double CollectionStore::total() const { return col_->FaTotal(); }
bool CollectionStore::changed() const { return col_->SChange(); }

}  // namespace lines
