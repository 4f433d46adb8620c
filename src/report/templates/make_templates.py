#!/usr/bin/env python3
"""Builds the delivered report templates (*.vrp here) and, when one changed
since it was last delivered, a new migration that brings stored copies up
to date. Run after changing a template:
    python3 src/report/templates/make_templates.py
"""
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
BLUE = '#1f4e8c'
GRID = '#8a96a3'
GREY = '#5a6570'
W = 180.0  # body width of an A4 portrait page with 15 mm margins


def text(l, t, w, h, s, size=None, bold=False, align=None, valign='middle', frame=None, fill=None, fmt=None,
         wrap=False, stretch=None, color=None, family=None, padding=None, hide=None, italic=False):
    o = {'type': 'text', 'left': l, 'top': t, 'width': w, 'height': h, 'text': s}
    f = {}
    if size: f['size'] = size
    if bold: f['bold'] = True
    if italic: f['italic'] = True
    if color: f['color'] = color
    if family: f['family'] = family
    if f: o['font'] = f
    if align: o['align'] = align
    if valign != 'top': o['valign'] = valign
    if frame: o['frame'] = frame; o['frameColor'] = GRID; o['frameWidth'] = 0.15
    if fill: o['fill'] = fill
    if fmt: o['format'] = fmt
    if wrap: o['wrap'] = True
    if stretch: o['stretch'] = stretch
    if padding is not None: o['padding'] = padding
    if hide: o['hideIf'] = hide
    return o


def line(l, t, w, h=0, width=0.3, color='#000000'):
    return {'type': 'line', 'left': l, 'top': t, 'width': w, 'height': h, 'frameWidth': width, 'frameColor': color}


def band(kind, height, objects, **kw):
    b = {'type': kind, 'height': height, 'objects': objects}
    b.update(kw)
    return b


def template(name, bands, font=9):
    return {'format': 'vantor-report', 'version': 1, 'name': name,
            'page': {'width': 210, 'height': 297, 'orientation': 'portrait', 'margins': [15, 12, 15, 12]},
            'font': {'family': 'Noto Sans CJK SC', 'size': font}, 'bands': bands}


def columns(spec, top, h, cells, formats=None, **kw):
    """Cells of one table row: spec is [(width, align)], cells the texts."""
    out, x = [], 0.0
    for i, ((w, align), s) in enumerate(zip(spec, cells)):
        o = text(x, top, w, h, s, align=align, frame='LTRB', **kw)
        if formats and formats.get(i):
            o['format'] = formats[i]
        out.append(o)
        x += w
    return out


MONEY = {4: 'number:#,##0.##', 5: 'number:#,##0.00', 6: 'number:#,##0.00'}


def blank(ds, *columns):
    """True when every column is empty: a line of captions alone is left out
    (a company profile not filled in prints no empty address line)."""
    return ' && '.join('!%s.%s' % (ds, c) for c in columns)


def letterhead(ds, title, number_caption, qr=True):
    """Company letterhead: logo, names, contact line, rule and document title."""
    c = '企业资料'
    objs = [
        {'type': 'picture', 'source': 'logo', 'left': 0, 'top': 0, 'width': 17, 'height': 17, 'keepAspect': True},
        text(21, 0, 130, 8, '[%s.CoCnName]' % c, size=15, bold=True, color=BLUE, family='Noto Serif CJK SC', valign='top', padding=0),
        text(21, 8.2, 130, 4.5, '[%s.CoEnName]' % c, size=7.5, color=GREY, valign='top', padding=0),
        text(21, 12.6, 138, 4.5, '地址：[%s.CoCnAddress]　邮编：[%s.CoZip]　网址：[%s.CoHomePage]' % (c, c, c), size=7.5, color=GREY,
             valign='top', padding=0, hide=blank(c, 'CoCnAddress', 'CoZip', 'CoHomePage')),
        text(21, 16.4, 138, 4.5, '电话：[%s.CoTel]　传真：[%s.CoFax]　邮箱：[%s.CoEmail]' % (c, c, c),
             size=7.5, color=GREY, valign='top', padding=0, hide=blank(c, 'CoTel', 'CoFax', 'CoEmail')),
        line(0, 22, W, 0, 0.8, BLUE),
        line(0, 23, W, 0, 0.2, BLUE),
        text(0, 26, W, 11, title, size=19, bold=True, align='center', family='Noto Serif CJK SC'),
    ]
    if qr:
        objs.append({'type': 'barcode', 'symbology': 'qr', 'left': W - 17, 'top': 0, 'width': 17, 'height': 17,
                     'text': '[%s.QuoACode]' % ds, 'showText': False})
    return objs


def info_pair(l, t, w, caption, value, cw=18, **kw):
    return [text(l, t, cw, 5.5, caption, color=GREY, padding=0.3),
            text(l + cw, t, w - cw, 5.5, value, padding=0.3, **kw)]


# ------------------------------------------------------------------ quotation
def quotation():
    q, it, cp = '报价列表', '报价项目', '报价项目构件'
    spec = [(10, 'center'), (64, 'left'), (24, 'left'), (12, 'center'), (16, 'right'), (25, 'right'), (29, 'right')]
    head = letterhead(q, '报　价　单', '报价单号')
    y = 39
    head += [
        text(0, y, 100, 6, '致：[%s.ClientName]' % q, size=10.5, bold=True, padding=0.3),
        *info_pair(0, y + 6.5, 100, '联系人：', '[%s.QuoClientContact]　手机：[%s.QuoClientContactMP]' % (q, q)),
        *info_pair(0, y + 12, 100, '电　话：', '[%s.QuoClientTel]　传真：[%s.QuoClientFax]' % (q, q)),
        *info_pair(0, y + 17.5, 100, '地　址：', '[%s.ClientAddress]' % q),
        *info_pair(108, y, 72, '报价单号：', '[%s.QuoACode]' % q, cw=20, bold=True),
        *info_pair(108, y + 6.5, 72, '报价日期：', '[%s.QuoDate]' % q, cw=20, fmt='date:yyyy年M月d日'),
        *info_pair(108, y + 12, 72, '有效期至：', '[%s.QuoVDate]' % q, cw=20, fmt='date:yyyy年M月d日'),
        *info_pair(108, y + 17.5, 72, '币　　种：', '[%s.QuoCoin]' % q, cw=20),
        line(0, y + 24.5, W, 0, 0.2, GRID),
        text(0, y + 26, W, 10, '　　感谢贵司对我司产品的关注与支持！现就“[%s.QuoTitle]”报价如下，敬请审阅：' % q,
             wrap=True, stretch='grow', valign='top', padding=0.3),
    ]
    bands = [
        band('reportTitle', 75, head),
        band('pageHeader', 11, [
            text(0, 0, 120, 6, '[企业资料.CoCnName]　报价单', size=8, color=GREY, padding=0),
            text(120, 0, 60, 6, '报价单号：[%s.QuoACode]' % q, size=8, color=GREY, align='right', padding=0),
            line(0, 7, W, 0, 0.3, BLUE)], printOnFirstPage=False),
        band('columnHeader', 8, [dict(o, fill=BLUE, font={'bold': True, 'color': '#ffffff'}, frameColor='#ffffff')
                                 for o in columns(spec, 0, 8, ['序号', '产品名称及规格', '型号', '单位', '数量', '单价', '金额'])],
             dataset=it),
        band('masterData', 6.5, columns(spec, 0, 6.5, [
            '[%s.QuosShowID]' % it, '[%s.QuosGoodsName]　[%s.GoodsSpec]' % (it, it), '[%s.GoodsModel]' % it,
            '[%s.GoodsUnits]' % it, '[%s.QuosNumber]' % it, '[%s.QuosPrice]' % it, '[%s.QuosMoney]' % it],
            formats=MONEY, wrap=True, stretch='band'), dataset=it, keepTogether=True),
        band('detailData', 5.2, columns(spec, 0, 5.2, [
            '', '　└ [%s.QuosGoodsName]　[%s.GoodsSpec]' % (cp, cp), '[%s.GoodsModel]' % cp, '[%s.GoodsUnits]' % cp,
            '[%s.QuosNumber]' % cp, '', ''], formats=MONEY, size=7.5, color=GREY, wrap=True, stretch='band'),
             dataset=cp, master=it, masterKey='QuosItemID', detailKey='ItemID'),
        band('dataFooter', 14, [
            text(0, 0, 126, 7, '合计[%s.QuoCoin ? "（" + %s.QuoCoin + "）" : ""]' % (q, q), bold=True, align='right', frame='LTRB', fill='#eef2f7'),
            text(126, 0, 54, 7, '[%s.QuoCoinSign] [SUM(%s.QuosMoney)]' % (q, it), bold=True, align='right', frame='LTRB',
                 fill='#eef2f7', fmt='number:#,##0.00'),
            text(0, 7, 30, 7, '大写金额', bold=True, align='center', frame='LTRB'),
            text(30, 7, 150, 7, '[FloatToCnMoney(SUM(%s.QuosMoney))]' % it, bold=True, frame='LTRB', size=10),
        ], dataset=it),
        band('summary', 9, [text(0, 3, W, 6, '报价说明', bold=True, size=10, color=BLUE, valign='bottom', padding=0.3),
                            line(0, 9, W, 0, 0.2, BLUE)]),
        band('summary', 6, [
            text(0, 1, 90, 5, '交货方式：[%s.QuoDeliverMode]' % q, padding=0.3),
            text(90, 1, 90, 5, '交货地点：[%s.QuoDeliverPlace]' % q, padding=0.3)]),
        band('summary', 6, [
            text(0, 0, 90, 5, '付款方式：[%s.QuoPayMode]' % q, padding=0.3),
            text(90, 0, 90, 5, '税率：[%s.QuoTaxRate * 100]%%（报价为含税价）' % q, padding=0.3, fmt='number:0.##')]),
        band('summary', 6, [text(0, 0.5, W, 5.5, '[%s.QuoParagraph01]' % q, wrap=True, stretch='grow', valign='top', padding=0.3)]),
        band('summary', 6, [text(0, 0.5, W, 5.5, '[%s.QuoParagraph02]' % q, wrap=True, stretch='grow', valign='top', padding=0.3)],
             printIf='%s.QuoParagraph02 != ""' % q),
        band('summary', 44, [
            text(0, 6, 88, 6, '报价单位：[企业资料.CoCnName]', bold=True, padding=0.3),
            text(0, 13, 88, 5.5, '经办人：[%s.Quoter]　　电话：[企业资料.CoTel]' % q, padding=0.3),
            text(0, 19, 88, 5.5, '开户银行：[企业资料.CoBankName]', padding=0.3, size=8),
            text(0, 24.5, 88, 5.5, '账　　号：[企业资料.CoBankAccount]', padding=0.3, size=8),
            text(0, 30, 88, 5.5, '税　　号：[企业资料.CoTax]', padding=0.3, size=8),
            text(0, 37, 88, 6, '（盖章）　　日期：[%s.QuoDate]' % q, padding=0.3, fmt='date:yyyy年M月d日'),
            text(98, 6, 82, 6, '客户确认：[%s.ClientName]' % q, bold=True, padding=0.3, wrap=True),
            text(98, 19, 82, 6, '授权代表（签字）：', padding=0.3),
            line(127, 24.5, 53, 0, 0.2),
            text(98, 37, 82, 6, '（盖章）　　日期：　　　年　　月　　日', padding=0.3),
        ], keepTogether=True),
        band('pageFooter', 9, [
            line(0, 1, W, 0, 0.3, BLUE),
            text(0, 2, 120, 5, '[企业资料.CoCnName][企业资料.CoTel ? "　服务热线：" + 企业资料.CoTel : ""]', size=7, color=GREY, padding=0),
            text(120, 2, 60, 5, '第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY, align='right', padding=0),
        ]),
    ]
    return template('报价单', bands)


def item_list(title, head_ds, it, cp, caption):
    spec = [(10, 'center'), (28, 'left'), (56, 'left'), (22, 'left'), (12, 'center'), (16, 'right'), (36, 'left')]
    bands = [
        band('reportTitle', 30, [
            text(0, 0, W, 10, title, size=16, bold=True, align='center', family='Noto Serif CJK SC'),
            text(0, 12, 110, 5.5, '%s：[%s.QuoACode]　　[%s.QuoTitle]' % (caption, head_ds, head_ds), padding=0.3, bold=True),
            text(110, 12, 70, 5.5, '日期：[%s.QuoDate]' % head_ds, align='right', padding=0.3, fmt='date:yyyy年M月d日'),
            text(0, 18, 180, 5.5, '客户：[%s.ClientName]　　联系人：[%s.QuoClientContact]　电话：[%s.QuoClientTel]' % (head_ds, head_ds, head_ds),
                 padding=0.3),
            line(0, 25, W, 0, 0.5, BLUE),
        ]),
        band('columnHeader', 7.5, [dict(o, fill='#dfe6ef', font={'bold': True}) for o in
                                   columns(spec, 0, 7.5, ['序号', '商品编码', '名称及规格', '型号', '单位', '数量', '备注'])],
             dataset=it),
        band('masterData', 6.5, columns(spec, 0, 6.5, [
            '[%s.QuosShowID]' % it, '[%s.BillGoodsCode]' % it, '[%s.QuosGoodsName]　[%s.GoodsSpec]' % (it, it),
            '[%s.GoodsModel]' % it, '[%s.GoodsUnits]' % it, '[%s.QuosNumber]' % it, '[%s.QuosMemo]' % it],
            wrap=True, stretch='band', bold=False), dataset=it, keepTogether=True),
        band('detailData', 5.2, columns(spec, 0, 5.2, [
            '', '[%s.BillGoodsCode]' % cp, '　└ [%s.QuosGoodsName]　[%s.GoodsSpec]' % (cp, cp), '[%s.GoodsModel]' % cp,
            '[%s.GoodsUnits]' % cp, '[%s.QuosNumber]' % cp, ''], size=7.5, color=GREY, wrap=True, stretch='band'),
             dataset=cp, master=it, masterKey='QuosItemID', detailKey='ItemID'),
        band('dataFooter', 8, [text(0, 1, W, 6, '共 [COUNT()] 项，含构件 [COUNT(1, "%s")] 件' % cp, align='right', padding=0.3,
                                    color=GREY)], dataset=it),
        band('pageFooter', 8, [line(0, 1, W, 0, 0.2, GRID),
                               text(0, 2, W, 5, '[企业资料.CoCnName]　　第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY,
                                    align='center', padding=0)]),
    ]
    return template(title, bands)


# ------------------------------------------------------------------ costing sheet
def costing_sheet():
    """The additional-charge sheet of every line item: eleven rows from the
    component total to the cost price, with the names and source texts of the
    charge settings (DicFjCaption) that travel with the rows."""
    q, s = '报价列表', '项目参数'
    spec = [(56, 'left'), (46, 'left'), (18, 'right'), (30, 'right'), (30, 'left')]
    rated = (2, 3, 6, 7, 9, 10)
    head = [dict(o, fill='#dfe6ef', font={'bold': True}, align='center') for o in
            columns(spec, 8, 7, ['项　　目', '来　　源', '费　率', '金　　额', '备　　注'])]
    objs = [text(0, 0, 130, 7, '项目 [%s.QuosShowID]：[%s.QuosGoodsName]' % (s, s), bold=True, size=10, color=BLUE, padding=0.3),
            text(130, 0, 50, 7, '[%s.BillGoodsCode]' % s, align='right', color=GREY, padding=0.3)] + head
    y = 15
    for n in range(1, 12):
        nn = '%02d' % n
        if n == 1:
            source = "[%s.FjLY01 || '承继元件合计金额']" % s
        elif n == 4:
            source = '[%s.KeTi]' % s
        else:
            source = '[%s.FjLY%s]' % (s, nn)
        amount = '[%s.QuosCost]' % s if n == 1 else '[%s.PP%dMoney]' % (s, n)
        rate = '[%s.PP%d]' % (s, n) if n in rated else ''
        last = n == 11
        # The delivered captions carry their number ("(1).元件费合计"); one
        # written without gets it here, so that each row is numbered once.
        caption = '%s.FjXM%s' % (s, nn)
        first = 'String(%s).trim().charAt(0)' % caption
        numbered = '[(%s == "(" || %s == "（") ? %s : "(%d)." + %s]' % (first, first, caption, n, caption)
        cells = columns(spec, y, 6.5, [numbered, source, rate, amount, '[%s.Remark%s]' % (s, nn)],
                        formats={2: 'number:0.000', 3: 'number:#,##0.00'}, bold=last, fill='#eef2f7' if last else None)
        objs += cells
        y += 6.5
    objs.append(text(0, y + 1, W, 5, '大写：[FloatToCnMoney(%s.PP11Money)]' % s, align='right', size=8, color=GREY, padding=0.3))
    bands = [
        band('reportTitle', 31, [
            text(0, 0, W, 10, '项目造价计算表', size=16, bold=True, align='center', family='Noto Serif CJK SC'),
            text(0, 12, 110, 5.5, '报价单号：[%s.QuoACode]　　[%s.QuoTitle]' % (q, q), padding=0.3, bold=True),
            text(110, 12, 70, 5.5, '日期：[%s.QuoDate]' % q, align='right', padding=0.3, fmt='date:yyyy年M月d日'),
            text(0, 18, 180, 5.5, '客户：[%s.ClientName]　　报价员：[%s.Quoter]　　币种：[%s.QuoCoin]' % (q, q, q), padding=0.3),
            line(0, 25, W, 0, 0.5, BLUE),
        ]),
        band('masterData', y + 10, objs, dataset=s, keepTogether=True),
        band('dataFooter', 16, [
            text(0, 2, 132, 7, '造价合计（[COUNT()] 项）', bold=True, align='right', frame='LTRB', fill='#eef2f7'),
            text(132, 2, 48, 7, '[SUM(%s.PP11Money)]' % s, bold=True, align='right', frame='LTRB', fill='#eef2f7', fmt='number:#,##0.00'),
            text(0, 9, 30, 7, '大写金额', bold=True, align='center', frame='LTRB'),
            text(30, 9, 150, 7, '[FloatToCnMoney(SUM(%s.PP11Money))]' % s, bold=True, frame='LTRB'),
        ], dataset=s),
        band('pageFooter', 8, [line(0, 1, W, 0, 0.2, GRID),
                               text(0, 2, W, 5, '[企业资料.CoCnName]　　第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY,
                                    align='center', padding=0)]),
    ]
    return template('项目造价计算表', bands)


# ------------------------------------------------------------------ contract
def contract():
    h, it, cp = '合同列表', '合同项目', '合同项目构件'
    spec = [(10, 'center'), (64, 'left'), (24, 'left'), (12, 'center'), (16, 'right'), (25, 'right'), (29, 'right')]
    head = letterhead(h, '产品购销合同', '合同编号')
    y = 39
    head += [
        *info_pair(0, y, 110, '合同编号：', '[%s.QuoACode]' % h, cw=20, bold=True),
        *info_pair(110, y, 70, '签订日期：', '[%s.QuoDate]' % h, cw=20, fmt='date:yyyy年M月d日'),
        *info_pair(0, y + 6, 110, '甲方（需方）：', '[%s.ClientName]' % h, cw=26, bold=True),
        *info_pair(110, y + 6, 70, '签订地点：', '[企业资料.CoCnAddress]', cw=20, size=8),
        *info_pair(0, y + 12, 110, '乙方（供方）：', '[企业资料.CoCnName]', cw=26, bold=True),
        *info_pair(110, y + 12, 70, '客户订单：', '[%s.QuoSCode]' % h, cw=20),
        text(0, y + 19, W, 10, '　　甲乙双方本着平等互利的原则，经友好协商，就“[%s.QuoTitle]”达成如下条款，双方共同遵守。' % h,
             wrap=True, stretch='grow', valign='top', padding=0.3),
    ]

    def section(caption):
        return band('summary', 9, [text(0, 2.5, W, 6.5, caption, bold=True, size=10, color=BLUE, valign='bottom', padding=0.3)])

    pay_spec = [(40, 'center'), (25, 'center'), (45, 'right'), (70, 'left')]

    def pay_row(stage, pc, money, note, cond=None):
        objs = columns(pay_spec, 0, 6.5, [stage, '[%s.%s]%%' % (h, pc), '[%s.QuoCoinSign] [%s.%s]' % (h, h, money), note])
        objs[1]['format'] = 'number:0.##'
        objs[2]['format'] = 'number:#,##0.00'
        b = band('summary', 6.5, objs)
        if cond:
            b['printIf'] = cond
        return b

    bands = [
        band('reportTitle', 70, head),
        band('pageHeader', 11, [
            text(0, 0, 120, 6, '[企业资料.CoCnName]　产品购销合同', size=8, color=GREY, padding=0),
            text(120, 0, 60, 6, '合同编号：[%s.QuoACode]' % h, size=8, color=GREY, align='right', padding=0),
            line(0, 7, W, 0, 0.3, BLUE)], printOnFirstPage=False),
        band('columnHeader', 16, [text(0, 0, W, 7, '一、产品名称、规格、数量及金额', bold=True, size=10, color=BLUE, padding=0.3)] +
             [dict(o, fill=BLUE, font={'bold': True, 'color': '#ffffff'}, frameColor='#ffffff')
              for o in columns(spec, 8, 8, ['序号', '产品名称及规格', '型号', '单位', '数量', '单价', '金额'])], dataset=it),
        band('masterData', 6.5, columns(spec, 0, 6.5, [
            '[%s.QuosShowID]' % it, '[%s.QuosGoodsName]　[%s.GoodsSpec]' % (it, it), '[%s.GoodsModel]' % it,
            '[%s.GoodsUnits]' % it, '[%s.QuosNumber]' % it, '[%s.QuosPrice]' % it, '[%s.QuosMoney]' % it],
            formats=MONEY, wrap=True, stretch='band'), dataset=it, keepTogether=True),
        band('detailData', 5.2, columns(spec, 0, 5.2, [
            '', '　└ [%s.QuosGoodsName]　[%s.GoodsSpec]' % (cp, cp), '[%s.GoodsModel]' % cp, '[%s.GoodsUnits]' % cp,
            '[%s.QuosNumber]' % cp, '', ''], formats=MONEY, size=7.5, color=GREY, wrap=True, stretch='band'),
             dataset=cp, master=it, masterKey='QuosItemID', detailKey='ItemID'),
        band('dataFooter', 14, [
            text(0, 0, 126, 7, '合同总金额（[%s.QuoCoin ? %s.QuoCoin + "，" : ""]含税）' % (h, h), bold=True, align='right', frame='LTRB', fill='#eef2f7'),
            text(126, 0, 54, 7, '[%s.QuoCoinSign] [SUM(%s.QuosMoney)]' % (h, it), bold=True, align='right', frame='LTRB',
                 fill='#eef2f7', fmt='number:#,##0.00'),
            text(0, 7, 30, 7, '大写金额', bold=True, align='center', frame='LTRB'),
            text(30, 7, 150, 7, '[FloatToCnMoney(SUM(%s.QuosMoney))]' % it, bold=True, frame='LTRB', size=10),
        ], dataset=it),
        section('二、付款方式及付款计划'),
        band('summary', 6.5, [dict(o, fill='#dfe6ef', font={'bold': True}) for o in
                              columns(pay_spec, 0, 6.5, ['付款阶段', '比例', '金额', '付款条件'])]),
        pay_row('预付款', 'QuoPrepayMentsPC', 'QuoPrepayMents', '合同签订后7个工作日内支付'),
        pay_row('第一期', 'InstallMenttPC01', 'InstallMent01', '货到现场验收合格后15日内支付', '%s.InstallMenttPC01 > 0' % h),
        pay_row('第二期', 'InstallMenttPC02', 'InstallMent02', '质保期满且无质量问题后支付', '%s.InstallMenttPC02 > 0' % h),
        pay_row('第三期', 'InstallMenttPC03', 'InstallMent03', '按双方约定', '%s.InstallMenttPC03 > 0' % h),
        pay_row('第四期', 'InstallMenttPC04', 'InstallMent04', '按双方约定', '%s.InstallMenttPC04 > 0' % h),
        band('summary', 6, [text(0, 0.5, W, 5.5, '付款方式：[%s.QuoPayMode]；乙方收款账户：[企业资料.CoBankName]　账号：[企业资料.CoBankAccount]' % h,
                                 size=8, wrap=True, stretch='grow', valign='top', padding=0.3)]),
        section('三、交货'),
        band('summary', 6, [text(0, 0.5, W, 5.5, '交货方式：[%s.QuoDeliverMode]；交货地点：[%s.QuoDeliverPlace]；运输及保险费用由乙方承担。' % (h, h),
                                 wrap=True, stretch='grow', valign='top', padding=0.3)]),
        section('四、其他约定'),
        band('summary', 6, [text(0, 0.5, W, 5.5, '[%s.QuoParagraph01]' % h, wrap=True, stretch='grow', valign='top', padding=0.3)]),
        band('summary', 6, [text(0, 0.5, W, 5.5, '[%s.QuoParagraph02]' % h, wrap=True, stretch='grow', valign='top', padding=0.3)],
             printIf='%s.QuoParagraph02 != ""' % h),
        band('summary', 12, [text(0, 0.5, W, 11, '本合同一式贰份，甲乙双方各执壹份，经双方签字盖章后生效。未尽事宜，双方友好协商解决；'
                                  '协商不成的，提交乙方所在地人民法院诉讼解决。', wrap=True, stretch='grow', valign='top', padding=0.3)]),
        band('summary', 58, [
            text(0, 4, 88, 6.5, '甲方（需方）：[%s.ClientName]' % h, bold=True, wrap=True, stretch='grow', padding=0.3),
            text(0, 12, 88, 5.5, '地　　址：[%s.ClientAddress]' % h, size=8, padding=0.3),
            text(0, 17.5, 88, 5.5, '法定代表人：[%s.ClientLegal]' % h, size=8, padding=0.3),
            text(0, 23, 88, 5.5, '电　　话：[%s.ClientTel]' % h, size=8, padding=0.3),
            text(0, 28.5, 88, 5.5, '开户银行：[%s.ClientBank]' % h, size=8, padding=0.3),
            text(0, 34, 88, 5.5, '账　　号：[%s.ClientZh]' % h, size=8, padding=0.3),
            text(0, 39.5, 88, 5.5, '税　　号：[%s.ClientTax]' % h, size=8, padding=0.3),
            text(0, 47, 88, 6, '代表签字：　　　　　（盖章）', padding=0.3),
            text(0, 52, 88, 6, '日　　期：　　　年　　月　　日', padding=0.3),
            text(94, 4, 86, 6.5, '乙方（供方）：[企业资料.CoCnName]', bold=True, wrap=True, stretch='grow', padding=0.3),
            text(94, 12, 86, 5.5, '地　　址：[企业资料.CoCnAddress]', size=8, padding=0.3),
            text(94, 17.5, 86, 5.5, '法定代表人：[企业资料.CoCnCorporate]', size=8, padding=0.3),
            text(94, 23, 86, 5.5, '电　　话：[企业资料.CoTel]', size=8, padding=0.3),
            text(94, 28.5, 86, 5.5, '开户银行：[企业资料.CoBankName]', size=8, padding=0.3),
            text(94, 34, 86, 5.5, '账　　号：[企业资料.CoBankAccount]', size=8, padding=0.3),
            text(94, 39.5, 86, 5.5, '税　　号：[企业资料.CoTax]', size=8, padding=0.3),
            text(94, 47, 86, 6, '代表签字：[%s.Quoter]　　（盖章）' % h, padding=0.3),
            text(94, 52, 86, 6, '日　　期：[%s.QuoDate]' % h, padding=0.3, fmt='date:yyyy年M月d日'),
        ], keepTogether=True),
        band('pageFooter', 9, [
            line(0, 1, W, 0, 0.3, BLUE),
            text(0, 2, 120, 5, '合同编号：[%s.QuoACode]　甲方签章：　　　　乙方签章：' % h, size=7, color=GREY, padding=0),
            text(120, 2, 60, 5, '第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY, align='right', padding=0),
        ]),
    ]
    return template('产品购销合同', bands)


def payments():
    h, p = '合同列表', '合同收付款列表'
    spec = [(10, 'center'), (34, 'left'), (22, 'center'), (18, 'center'), (20, 'center'), (28, 'right'), (16, 'center'), (32, 'left')]
    rows = columns(spec, 0, 6.5, [
        '[COUNT() + 1]', '[%s.PprACode]' % p, '[%s.PprDate]' % p, '[%s.PprType]' % p, '[%s.PprPayMode]' % p,
        '[%s.PprSJMoney]' % p, '[%s.PprAuditor]' % p, '[%s.PprMemo]' % p], wrap=True, stretch='band')
    rows[5]['format'] = 'number:#,##0.00'
    bands = [
        band('reportTitle', 42, [
            text(0, 0, W, 10, '合同收付款记录', size=16, bold=True, align='center', family='Noto Serif CJK SC'),
            text(0, 11, W, 5, '[企业资料.CoCnName]', align='center', color=GREY, size=8),
            *info_pair(0, 18, 110, '合同编号：', '[%s.QuoACode]' % h, cw=20, bold=True),
            *info_pair(110, 18, 70, '签订日期：', '[%s.QuoDate]' % h, cw=20, fmt='date:yyyy年M月d日'),
            *info_pair(0, 24, 110, '合同名称：', '[%s.QuoTitle]' % h, cw=20),
            *info_pair(110, 24, 70, '合同金额：', '[%s.QuoCoinSign] [%s.QuoMoney]' % (h, h), cw=20, fmt='number:#,##0.00'),
            *info_pair(0, 30, 110, '对方单位：', '[%s.ClientName]' % h, cw=20),
            *info_pair(110, 30, 70, '经 办 人：', '[%s.Quoter]' % h, cw=20),
            line(0, 37.5, W, 0, 0.5, BLUE),
        ]),
        band('columnHeader', 7.5, [dict(o, fill='#dfe6ef', font={'bold': True}) for o in
                                   columns(spec, 0, 7.5, ['序号', '单号', '日期', '类型', '方式', '金额', '审核', '备注'])],
             dataset=p),
        band('masterData', 6.5, rows, dataset=p),
        band('dataFooter', 21, [
            text(0, 0, 126, 7, '已收付合计', bold=True, align='right', frame='LTRB', fill='#eef2f7'),
            text(126, 0, 54, 7, '[SUM(%s.PprSJMoney)]' % p, bold=True, align='left', frame='LTRB', fill='#eef2f7',
                 fmt='number:#,##0.00'),
            text(0, 7, 126, 7, '合同未收付余额', bold=True, align='right', frame='LTRB'),
            text(126, 7, 54, 7, '[%s.QuoMoney - SUM(%s.PprSJMoney)]' % (h, p), bold=True, frame='LTRB', fmt='number:#,##0.00'),
            text(0, 14, 30, 7, '大写', bold=True, align='center', frame='LTRB'),
            text(30, 14, 150, 7, '已收付：[FloatToCnMoney(SUM(%s.PprSJMoney))]' % p, frame='LTRB'),
        ], dataset=p),
        band('summary', 20, [
            text(0, 8, 60, 6, '制表：[操作员资料.OperatorName]', padding=0.3),
            text(60, 8, 60, 6, '审核：', padding=0.3),
            text(120, 8, 60, 6, '打印日期：[new Date().toISOString().substring(0, 10)]', padding=0.3, fmt='date:yyyy年M月d日'),
        ]),
        band('pageFooter', 8, [line(0, 1, W, 0, 0.2, GRID),
                               text(0, 2, W, 5, '第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY, align='center', padding=0)]),
    ]
    return template('合同收付款记录', bands)


def cheque_band(ds):
    """One transfer cheque per row of `ds`: the stub at the left, the cheque
    itself at the right, on a cheque form of 240 x 80 mm."""
    d = lambda f: '[%s.%s]' % (ds, f)
    red = '#9c2f2f'
    small = dict(size=7, color=red, padding=0.3)
    field = dict(size=9, padding=0.5)
    objs = [
        # Stub.
        text(0, 0, 50, 7, '转账支票存根', size=11, bold=True, align='center', color=red, family='Noto Serif CJK SC'),
        text(0, 8, 50, 5, '支票号码 ' + d('PjSCode'), **small),
        text(0, 13, 50, 5, '附加信息 ' + d('PjRemark'), **small),
        line(0, 19, 50, 0, 0.2, red),
        text(0, 20, 16, 6, '出票日期', **small), text(16, 20, 34, 6, d('PjDate'), fmt='date:yyyy年M月d日', **field),
        text(0, 27, 16, 6, '收 款 人', **small), text(16, 27, 34, 6, d('PjSkComp'), wrap=True, **field),
        text(0, 34, 16, 6, '金　　额', **small), text(16, 34, 34, 6, '￥' + d('PjMoney'), fmt='number:#,##0.00', **field),
        text(0, 41, 16, 6, '用　　途', **small), text(16, 41, 34, 6, d('PjUse'), wrap=True, **field),
        line(0, 49, 50, 0, 0.2, red),
        text(0, 50, 25, 5, '单位主管', **small), text(25, 50, 25, 5, '会计', **small),
        line(54, 0, 0, 70, 0.3, '#999999'),
        # The cheque.
        text(58, 0, 120, 8, d('PjFkBank') + '　转账支票', size=13, bold=True, align='center', color=red, family='Noto Serif CJK SC'),
        text(180, 0, 50, 6, '支票号码 ' + d('PjSCode'), size=8, color=red, align='right', padding=0.3),
        text(58, 9, 30, 6, '出票日期（大写）', **small),
        text(88, 9, 72, 6, '[DateToCnYear(%s.PjDate)] 年 [DateToCnMonth(%s.PjDate)] 月 [DateToCnDate(%s.PjDate)] 日' % (ds, ds, ds), **field),
        text(162, 9, 20, 6, '付款行名称', **small), text(182, 8.5, 48, 7, d('PjFkBank'), size=7, wrap=True, padding=0.3),
        text(58, 15, 30, 6, '收款人', **small), text(88, 15, 72, 6, d('PjSkComp'), **field),
        text(162, 15, 20, 6, '出票人账号', **small), text(182, 15, 48, 6, d('PjFkZh'), **field),
        line(58, 21.5, 172, 0, 0.3, red),
        text(58, 22, 18, 12, '人民币\n（大写）', wrap=True, **small),
        text(76, 22, 96, 12, d('PjCnMoney'), size=11, bold=True, padding=0.8),
        text(172, 23, 56, 10, '￥' + d('PjMoney'), size=12, bold=True, align='right', fmt='number:#,##0.00', frame='LTRB', padding=1),
        line(58, 34.5, 172, 0, 0.3, red),
        text(58, 36, 18, 6, '用途', **small), text(76, 36, 96, 6, d('PjUse'), **field),
        text(172, 36, 14, 6, '密码', **small), text(186, 36, 44, 6, d('PjPassword'), **field),
        text(58, 43, 50, 6, '上列款项请从', **small),
        text(58, 49, 50, 6, '我账户内支付', **small),
        text(110, 43, 20, 6, '出票人签章', **small),
        text(130, 43, 60, 14, d('PjFkComp'), size=10, bold=True, wrap=True, align='center', color='#b03030', frame='LTRB', padding=1),
        text(196, 52, 14, 5, '复核', **small), text(214, 52, 16, 5, '记账', **small),
        text(58, 62, 172, 5, '收款单位：' + d('PjSkComp') + '　开户行：' + d('PjSkBank') + '　账号：' + d('PjSkZh'), size=7, color=GREY, padding=0.3),
    ]
    frame = {'type': 'rect', 'left': 56, 'top': -1, 'width': 176, 'height': 70, 'frameWidth': 0.4, 'frameColor': red}
    return band('masterData', 70, [frame] + objs, dataset=ds)


def cheque():
    """A transfer cheque per document of "票据列表", on the cheque form (both
    cheque screens hand their cheques over under that name)."""
    t = template('转账支票', [cheque_band('票据列表')])
    # Portrait sizes, turned: the paper is 240 mm wide and 80 mm high.
    t['page'] = {'width': 80, 'height': 240, 'orientation': 'landscape', 'margins': [4, 5, 4, 5]}
    return t


MENUS = [
    (0, '商品资料', '商品列表及商品编辑：商品明细表'), (1, '用车登记', '用车登记及查询：用车登记表'),
    (2, '货物寄送', '货物寄送及查询：货物寄送单明细表、货物寄送查询结果'), (3, '客户资料', '客户列表、客户及供应商编辑：客户明细表'),
    (4, '供应商资料', '供应商列表：供应商明细表'), (5, '报价单', '报价编辑（单据菜单）：报价列表、报价项目、报价项目构件、项目参数'),
    (6, '报价项目', '报价编辑（项目菜单）：同报价单'), (7, '报价查询', '报价查询：报价查询结果'),
    (8, '联络函', '联络函及查询：联络函、货物寄送查询结果'), (9, '票据', '票据及查询：票据列表、货物寄送查询结果'),
    (10, '发票签收', '发票签收及查询：发票签收列表、发票签收明细表'), (11, '收支登记', '收支登记：收支登记列表、收支登记明细表'),
    (12, '标签', '标签：标签列表'), (13, '工卡', '工卡：工卡列表'), (14, '请假登记', '请假登记及查询：请假登记表、货物寄送查询结果'),
    (15, '出差申请', '出差申请及查询：出差申请列表、货物寄送查询结果'), (16, '物料申购', '物料申购及查询：物料申购列表、物料申购明细表'),
    (17, '合同', '合同编辑（单据菜单）：合同列表、合同项目、合同项目构件、合同收付款列表、预警明细表'),
    (18, '合同项目', '合同编辑（项目菜单）：同合同'), (19, '合同查询', '合同查询：合同查询结果'),
    (20, '样品需求', '样品需求及查询：样品需求列表、样品需求查询结果'), (21, '合同收付款', '合同编辑（收付记录及预警菜单）：同合同'),
    (22, '收支查询', '收支查询：收支查询结果'), (24, '单据核销', '单据核销查询：单据核销列表、单据核销明细表'),
]

ITEMS = [
    (5, 1, '报价单', 'A', 'quotation.vrp', quotation(), '报价单：公司抬头、客户信息、项目及构件明细、合计与大写金额、条款及签章'),
    (6, 1, '报价项目清单', 'B', 'quotation-items.vrp', item_list('报价项目清单', '报价列表', '报价项目', '报价项目构件', '报价单号'),
     '报价项目及构件清单'),
    (17, 1, '购销合同', 'A', 'contract.vrp', contract(), '产品购销合同：明细、合计与大写金额、付款计划、交货、条款及双方签章'),
    (18, 1, '合同项目清单', 'B', 'contract-items.vrp', item_list('合同项目清单', '合同列表', '合同项目', '合同项目构件', '合同编号'),
     '合同项目及构件清单'),
    (21, 1, '收付款记录', 'A', 'payments.vrp', payments(), '合同收付款记录及余额'),
]

# Templates delivered after the first ones, each in its own migration; a
# firm that already has a template of that file name keeps its own.
LATER_ITEMS = {
    '0008_cheque_template.sql': [
        (9, 1, '转账支票', 'A', 'cheque.vrp', cheque(), '转账支票（240×80 毫米支票纸）：存根、出票日期大写、收款人、大小写金额、用途及出票人'),
    ],
    '0009_costing_sheet.sql': [
        (5, 1, '项目造价计算表', 'C', 'costing-sheet.vrp', costing_sheet(), '各项目的附加费用：元件费合计、辅材、制造、壳体直至造价'),
    ],
}


# Migrations are history: a database that ran one keeps what it delivered,
# so no migration is ever written again. A template changed since reaches
# those databases through a new migration (the next free number), which
# replaces a stored template only while it still holds the bytes delivered
# last (a firm's own template of the same file name stays). Without a
# changed template nothing is written.
SHIPPED = ['0004_print_menus.sql', '0008_cheque_template.sql', '0009_costing_sheet.sql', '0011_register_templates.sql',
           '0016_print_templates.sql']


def migrations():
    folder = os.path.join(ROOT, 'db', 'migrations')
    return sorted(n for n in os.listdir(folder) if n.endswith('.sql') and n[:4].isdigit())


def shipped_templates():
    """File name -> the bytes the migrations delivered last under it."""
    import re
    out = {}
    for name in migrations():
        with open(os.path.join(ROOT, 'db', 'migrations', name), encoding='utf-8') as f:
            sql = f.read()
        for m in re.finditer(r"'([\w.-]+\.vrp)',%BLOBHEX:([0-9a-f]*)%", sql):
            out.setdefault(m.group(1), bytes.fromhex(m.group(2)))
        # An upgrade replaces what came before it.
        for m in re.finditer(r"set mniFr3file=%BLOBHEX:([0-9a-f]*)% where PrintID=\d+ and mniFr3Name='([\w.-]+\.vrp)'", sql):
            out[m.group(2)] = bytes.fromhex(m.group(1))
    return out


def encode(tmpl):
    return json.dumps(tmpl, ensure_ascii=False, indent=1).encode('utf-8')


def insert_later(pid, caption, key, fname, data, memo):
    """An item appended to its menu (after a firm's own items), unless the
    menu already holds a template of that file name."""
    return ("insert into DicPrints (PrintID,mniID,mniCaption,mniHotKey,mniFr3Name,mniFr3file,mniFr3Memo) select "
            "%d,coalesce((select max(mniID) from DicPrints where PrintID=%d),0)+1,'%s','%s','%s',%%BLOBHEX:%s%%,'%s' "
            "where not exists (select 1 from DicPrints where PrintID=%d and mniFr3Name='%s');"
            % (pid, pid, caption, key, fname, data.hex(), memo, pid, fname))


def main():
    from register_templates import ITEMS_0011
    from list_templates import ITEMS_0014
    LATER_ITEMS['0011_register_templates.sql'] = ITEMS_0011
    shipped = shipped_templates()
    everything = ITEMS + [item for items in LATER_ITEMS.values() for item in items] + ITEMS_0014
    updates = []
    for pid, mni, caption, key, fname, tmpl, memo in everything:
        data = encode(tmpl)
        with open(os.path.join(HERE, fname), 'wb') as f:
            f.write(data)
        old = shipped.get(fname)
        if old is not None and old != data:
            updates.append("update DicPrints set mniFr3file=%%BLOBHEX:%s%% where PrintID=%d and mniFr3Name='%s' and mniFr3file=%%BLOBHEX:%s%%;"
                           % (data.hex(), pid, fname, old.hex()))
    if not updates:
        print('No template changed since the last migration: nothing to add.')
        return
    number = int(migrations()[-1][:4]) + 1
    path = os.path.join(ROOT, 'db', 'migrations', '%04d_print_templates.sql' % number)
    if os.path.exists(path):
        raise SystemExit('%s exists already; migrations are never rewritten' % path)
    out = ['-- Delivered templates changed since they were last shipped replace the stored',
           '-- ones that are still as delivered (a firm\'s own template stays).',
           '-- Generated by src/report/templates/make_templates.py from the template files beside it.', ''] + updates
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    print('Wrote', os.path.relpath(path, ROOT))


if __name__ == '__main__':
    main()
