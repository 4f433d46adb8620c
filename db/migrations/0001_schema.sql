-- Every table of the business database, in the column types of both engines.
-- Numbered document codes carry unique indexes so that two saves can never
-- store one number twice.

create table SysConfig (
    ConfigID %INT%,
    ConfigType %TEXT%,
    ConfigCode %TEXT%,
    ConfigName %TEXT%,
    ConfigInt %INT%,
    ConfigValue %BOOL%,
    ConfigText %MEMO%,
    ConfigFloat %REAL%,
    ConfigDate %DATE%,
    ConfigRemark %TEXT%
);

create table DicBill (
    BillID %INT%,
    BillCaption %TEXT%,
    BillTableName %TEXT%,
    BillRecNoField %TEXT%,
    BillPrefix1 %TEXT%,
    BillPrefix2 %TEXT%,
    BillDateLenght %INT%,
    BillNumLenght %INT%,
    BillDigital %INT%
);

create table DicOperator (
    OperatorID %ID%,
    OperatorCode %TEXT%,
    OperatorName %TEXT%,
    OperatorType %TEXT%,
    OperatorPassWord %TEXT%,
    OperatorEnabled %BOOL%,
    OperatorRole %TEXT%,
    OperatorDept %TEXT%,
    OperatorTel %TEXT%,
    OperatorFax %TEXT%,
    OperatorMail %TEXT%,
    OperatorIM %TEXT%,
    OperatorMP %TEXT%,
    OperatorRemark %MEMO%
);

create table DicAuthority (
    AuthorityID %TEXT%,
    AuthorityCode %TEXT%,
    AuthorityName %TEXT%,
    AuthorityRemark %TEXT%,
    Authoritied %INT%
);

create table DicAuthoritys (
    AuthoritysID %ID%,
    UserCode %TEXT%,
    AuthorityID %TEXT%,
    Authoritied %INT%,
    AuthorityCode %TEXT%,
    AuthorityName %TEXT%,
    AuthorityRemark %TEXT%
);

create table SysLog (
    LogID %ID%,
    LogDate %DATETIME%,
    LogOCode %TEXT%,
    LogOName %TEXT%,
    LogODept %TEXT%,
    LogACode %TEXT%
);

create table DicCOperator (
    COperatorID %ID%,
    CTableName %TEXT%,
    COperatorField %TEXT%,
    CShowText %TEXT%
);

create table DicGrid (
    GridID %INT%,
    ShowText %TEXT%,
    FormName %TEXT%,
    GridName %TEXT%,
    TableName %TEXT%,
    ShowFlag %INT%,
    FlatFlag %INT%,
    Editing %INT%,
    RowSelect %INT%,
    MultiTitle %INT%,
    AutoFitColWidths %INT%,
    EhAutoSortMarking %INT%,
    EhMultiSortMarking %INT%,
    EhShowRecNo %INT%,
    EhSortLocal %INT%,
    EhDrawMemoText %INT%,
    EhRowHighlight %INT%,
    EhDialogFind %INT%,
    EhSumList %INT%,
    EhFootText %TEXT%,
    EhSumListCol %TEXT%,
    EhColumnMove %INT%,
    FrozenCols %INT%,
    STFilter %INT%,
    EhFixed3D %INT%,
    OneStyle %INT%,
    PacketRec %INT%,
    Formula %MEMO%
);

create table DicGrids (
    GridsID %ID%,
    GridID %INT%,
    ShowID %INT%,
    FieldName %TEXT%,
    Caption %TEXT%,
    Width %INT%,
    Show %INT%,
    SumField %INT%,
    DotSize %INT%,
    TitleButton %INT%,
    ButtonStyle %INT%,
    DDPassFieldNames %TEXT%,
    DDAssignBackFieldNames %TEXT%,
    ReadOnly %INT%,
    TrueField %INT%,
    Color %TEXT%,
    GridUser %TEXT%,
    XLSField %TEXT%
);

create table DicOther (
    OtherID %ID%,
    OtherType %TEXT%,
    OtherName %TEXT%,
    OtherMemo %TEXT%
);

create table DicTips (
    TipsID %ID%,
    TipsType %TEXT%,
    TipsMsg %TEXT%
);

create table DicType (
    TypeID %ID%,
    TypeGroup %TEXT%,
    TypeCode %TEXT%,
    TypeName %TEXT%
);

create table DicStyle (
    StyleID %ID%,
    StyleName %TEXT%,
    StyleCaption %TEXT%
);

create table DicComp (
    CompID %INT%,
    CoCnName %TEXT%,
    CoEnName %TEXT%,
    CoCnAbridge %TEXT%,
    CoEnAbridge %TEXT%,
    CoCnCorporate %TEXT%,
    CoEnCorporate %TEXT%,
    CoCnContact %TEXT%,
    CoEnContact %TEXT%,
    CoCnPhone %TEXT%,
    CoEnPhone %TEXT%,
    CoCnAddress %TEXT%,
    CoEnAddress %TEXT%,
    CoZip %TEXT%,
    CoTel %TEXT%,
    CoFax %TEXT%,
    CoEmail %TEXT%,
    CoHomePage %TEXT%,
    CoTax %TEXT%,
    CoBankName %TEXT%,
    CoBankAccount %TEXT%,
    CoBankAddress %TEXT%,
    CoBankSWIFTCode %TEXT%,
    CnCnLogo %BLOB%,
    CnEnLogo %BLOB%
);

create table TPostalArea (
    PaID %ID%,
    PaProvince %TEXT%,
    PaCity %TEXT%,
    PaTown %TEXT%,
    PaAreaCode %TEXT%,
    PaZip %TEXT%
);

create table TBankAccount (
    BaID %ID%,
    BaType %TEXT%,
    BaBankAccount %TEXT%,
    BaBankName %TEXT%,
    BaBankNo %TEXT%
);

create table TClient (
    ClientID %ID%,
    ClientFlag %TEXT%,
    ClientCode %TEXT%,
    ClientName %TEXT%,
    ClientType %TEXT%,
    ClientGrade %TEXT%,
    ClientAbbr %TEXT%,
    ClientLegal %TEXT%,
    ClientContact %TEXT%,
    ClientContactMP %TEXT%,
    ClientTel %TEXT%,
    ClientFax %TEXT%,
    ClientEmail %TEXT%,
    ClientCFO %TEXT%,
    ClientCFOTel %TEXT%,
    ClientCFOMP %TEXT%,
    ClientAddress %TEXT%,
    ClientZip %TEXT%,
    ClientBank %TEXT%,
    ClientZh %TEXT%,
    ClientTax %TEXT%,
    ClientAdminDept %TEXT%,
    ClientSalesman %TEXT%,
    ClientCurrency %TEXT%,
    ClientMemo %MEMO%,
    ClientText01 %TEXT%,
    ClientText02 %TEXT%,
    ClientText03 %TEXT%,
    ClientText04 %TEXT%,
    ClientText05 %TEXT%,
    ClientText06 %TEXT%,
    ClientText07 %TEXT%,
    ClientText08 %TEXT%,
    ClientText09 %TEXT%,
    ClientText10 %TEXT%,
    ClientText11 %TEXT%,
    ClientText12 %TEXT%,
    ClientNumber01 %REAL%,
    ClientNumber02 %REAL%,
    ClientNumber03 %REAL%,
    ClientNumber04 %REAL%,
    ClientNumber05 %REAL%,
    ClientNumber06 %REAL%
);

create table TGoods (
    GoodsID %ID%,
    GoodsCode %TEXT%,
    GoodsName %TEXT%,
    GoodsType %TEXT%,
    GoodsSpec %TEXT%,
    GoodsModel %TEXT%,
    GoodsUnits %TEXT%,
    GoodsBarcode %TEXT%,
    GoodsSafety %TEXT%,
    DefaultDepot %TEXT%,
    GoodsWeight %TEXT%,
    GoodsPacking %TEXT%,
    GoodsProperty %TEXT%,
    GoodsQLPrice %REAL%,
    GoodsQDPrice %REAL%,
    GoodsQHPrice %REAL%,
    GoodsInPrice %REAL%,
    GoodsOutPrice %REAL%,
    GoodsAvePrice %REAL%,
    GoodsUpLimit %REAL%,
    GoodsLowLimit %REAL%,
    GoodsTax %REAL%,
    GoodsClientCode %TEXT%,
    GoodsSupplier %TEXT%,
    GoodsProduct %TEXT%,
    GoodsMemo %MEMO%,
    GoodsText01 %TEXT%,
    GoodsText02 %TEXT%,
    GoodsText03 %TEXT%,
    GoodsText04 %TEXT%,
    GoodsText05 %TEXT%,
    GoodsText06 %TEXT%,
    GoodsText07 %TEXT%,
    GoodsText08 %TEXT%,
    GoodsText09 %TEXT%,
    GoodsText10 %TEXT%,
    GoodsText11 %TEXT%,
    GoodsText12 %TEXT%,
    GoodsText13 %TEXT%,
    GoodsText14 %TEXT%,
    GoodsText15 %TEXT%,
    GoodsText16 %TEXT%,
    GoodsText17 %TEXT%,
    GoodsText18 %TEXT%,
    GoodsNumber01 %REAL%,
    GoodsNumber02 %REAL%,
    GoodsNumber03 %REAL%,
    GoodsNumber04 %REAL%,
    GoodsNumber05 %REAL%,
    GoodsNumber06 %REAL%,
    GoodsNumber07 %REAL%,
    GoodsNumber08 %REAL%,
    GoodsNumber09 %REAL%,
    GImagePath01 %TEXT%,
    GImagePath02 %TEXT%,
    GFilePath01 %TEXT%,
    GFilePath02 %TEXT%,
    GFileName01 %TEXT%,
    GFileName02 %TEXT%,
    GRichView %MEMO%,
    GImage01 %BLOB%,
    GImage02 %BLOB%
);

create table TQuo (
    QuoID %ID%,
    QuoFlag %TEXT%,
    QuoACode %TEXT%,
    QuoSCode %TEXT%,
    QuoType %TEXT%,
    QuoTitle %TEXT%,
    BillClientCode %TEXT%,
    QuoClientContact %TEXT%,
    QuoClientContactMP %TEXT%,
    QuoClientTel %TEXT%,
    QuoClientFax %TEXT%,
    QuoDate %DATE%,
    QuoVDate %DATE%,
    QuoBDate %DATE%,
    QuoEDate %DATE%,
    QuoDeliverMode %TEXT%,
    QuoDeliverPlace %TEXT%,
    QuoPayMode %TEXT%,
    QuoPayPlace %TEXT%,
    QuoCoin %TEXT%,
    QuoCoinSign %TEXT%,
    QuoMoney %REAL%,
    QuoBalance %REAL%,
    QuoTaxRate %REAL%,
    QuoDiscount %REAL%,
    QuoPrepayMents %REAL%,
    QuoPrepayMentsPC %REAL%,
    InstallMent01 %REAL%,
    InstallMenttPC01 %REAL%,
    InstallMent02 %REAL%,
    InstallMenttPC02 %REAL%,
    InstallMent03 %REAL%,
    InstallMenttPC03 %REAL%,
    InstallMent04 %REAL%,
    InstallMenttPC04 %REAL%,
    QuoOperation %TEXT%,
    Quoter %TEXT%,
    QuoMaker %TEXT%,
    QuoEstate %TEXT%,
    Auditer %TEXT%,
    AuditDate %DATE%,
    QuoUpDateMen %TEXT%,
    QuoUpDateDate %DATE%,
    QuoOwner %TEXT%,
    QuoEditer %TEXT%,
    QuoBriefNote %MEMO%,
    QuoMemo %MEMO%,
    QuoParagraph01 %MEMO%,
    QuoParagraph02 %MEMO%,
    QuoParagraph03 %MEMO%,
    QuoText01 %TEXT%,
    QuoText02 %TEXT%,
    QuoText03 %TEXT%,
    QuoText04 %TEXT%,
    QuoText05 %TEXT%,
    QuoText06 %TEXT%,
    QuoText07 %TEXT%,
    QuoText08 %TEXT%,
    QuoText09 %TEXT%,
    QuoText10 %TEXT%,
    QuoText11 %TEXT%,
    QuoText12 %TEXT%,
    QuoNumber01 %REAL%,
    QuoNumber02 %REAL%,
    QuoNumber03 %REAL%,
    QuoNumber04 %REAL%,
    QuoNumber05 %REAL%,
    QuoNumber06 %REAL%,
    QuoFileName01 %TEXT%,
    QuoFileName02 %TEXT%
);

create table TQuos (
    QuosItemID %ID%,
    QuosACode %TEXT%,
    ItemID %INT%,
    QuosShowID %INT%,
    BillGoodsCode %TEXT%,
    QuosGoodsName %TEXT%,
    QuosPrice %REAL%,
    QuosNumber %REAL%,
    QuosExchange %REAL%,
    QuosMoney %REAL%,
    QuosCost %REAL%,
    QuosDiscount %REAL%,
    QuosTax %REAL%,
    QuosGain %REAL%,
    QuosMemo %MEMO%,
    QuosNumber01 %REAL%,
    QuosNumber02 %REAL%,
    QuosNumber03 %REAL%,
    QuosNumber04 %REAL%,
    QuosNumber05 %REAL%,
    QuosNumber06 %REAL%,
    QuosNumber07 %REAL%,
    QuosNumber08 %REAL%,
    QuosNumber09 %REAL%,
    QuosNumber10 %REAL%,
    QuosNumber11 %REAL%,
    QuosNumber12 %REAL%,
    QuosNumber13 %REAL%,
    QuosNumber14 %REAL%,
    QuosNumber15 %REAL%,
    QuosNumber16 %REAL%,
    QuosNumber17 %REAL%,
    QuosNumber18 %REAL%,
    QuosNumber19 %REAL%,
    QuosNumber20 %REAL%,
    QuosText01 %TEXT%,
    QuosText02 %TEXT%,
    QuosText03 %TEXT%,
    QuosText04 %TEXT%,
    QuosText05 %TEXT%,
    QuosText06 %TEXT%,
    QuosText07 %TEXT%,
    QuosText08 %TEXT%,
    QuosText09 %TEXT%,
    QuosText10 %TEXT%,
    QuosText11 %TEXT%,
    QuosText12 %TEXT%,
    QuosText13 %TEXT%,
    QuosText14 %TEXT%,
    QuosText15 %TEXT%,
    QuosText16 %TEXT%,
    QuosText17 %TEXT%,
    QuosText18 %TEXT%,
    QuosText19 %TEXT%,
    QuosText20 %TEXT%,
    QuosText21 %TEXT%,
    QuosText22 %TEXT%,
    QuosText23 %TEXT%,
    QuosText24 %TEXT%,
    QuosText25 %TEXT%,
    QuosText26 %TEXT%,
    QuosText27 %TEXT%,
    QuosText28 %TEXT%,
    QuosText29 %TEXT%,
    QuosText30 %TEXT%,
    QuosText31 %TEXT%,
    QuosText32 %TEXT%,
    QuosText33 %TEXT%,
    QuosText34 %TEXT%,
    QuosText35 %TEXT%,
    QuosText36 %TEXT%,
    QuosText37 %TEXT%,
    QuosText38 %TEXT%,
    QuosText39 %TEXT%,
    QuosText40 %TEXT%,
    QuosDate01 %DATE%,
    QuosDate02 %DATE%,
    QuosDate03 %DATE%,
    QuosFormula %TEXT%,
    ProjPicNo %TEXT%,
    ProjPinNo %TEXT%,
    ProjMaker %TEXT%,
    ProjMakerDate %DATE%,
    ProjAuditer %TEXT%,
    ProjAuditerDate %DATE%,
    QuosFileName01 %TEXT%,
    QuosFileName02 %TEXT%,
    QuosImage01 %BLOB%,
    QuosImage02 %BLOB%
);

create table TPlusCharge (
    PcID %ID%,
    ItemID %INT%,
    QuosACode %TEXT%,
    QuosCost %REAL%,
    PP2 %REAL%,
    PP3 %REAL%,
    PP4 %REAL%,
    PP5 %REAL%,
    PP6 %REAL%,
    PP7 %REAL%,
    PP8 %REAL%,
    PP9 %REAL%,
    PP10 %REAL%,
    PP11 %REAL%,
    PP2Money %REAL%,
    PP3Money %REAL%,
    PP4Money %REAL%,
    PP5Money %REAL%,
    PP6Money %REAL%,
    PP7Money %REAL%,
    PP8Money %REAL%,
    PP9Money %REAL%,
    PP10Money %REAL%,
    PP11Money %REAL%,
    IsCalc2 %BOOL%,
    IsCalc3 %BOOL%,
    IsCalc4 %BOOL%,
    IsCalc5 %BOOL%,
    IsCalc6 %BOOL%,
    IsCalc7 %BOOL%,
    IsCalc8 %BOOL%,
    IsCalc9 %BOOL%,
    IsCalc10 %BOOL%,
    IsCalc11 %BOOL%,
    KeTi %TEXT%,
    Remark01 %TEXT%,
    Remark02 %TEXT%,
    Remark03 %TEXT%,
    Remark04 %TEXT%,
    Remark05 %TEXT%,
    Remark06 %TEXT%,
    Remark07 %TEXT%,
    Remark08 %TEXT%,
    Remark09 %TEXT%,
    Remark10 %TEXT%,
    Remark11 %TEXT%
);

create table DicCalc (
    CID %ID%,
    CName %TEXT%,
    Tdefault %BOOL%,
    PP2 %REAL%,
    PP3 %REAL%,
    PP4 %REAL%,
    PP5 %REAL%,
    PP6 %REAL%,
    PP7 %REAL%,
    PP8 %REAL%,
    PP9 %REAL%,
    PP10 %REAL%,
    PP11 %REAL%,
    IsCalc2 %BOOL%,
    IsCalc3 %BOOL%,
    IsCalc4 %BOOL%,
    IsCalc5 %BOOL%,
    IsCalc6 %BOOL%,
    IsCalc7 %BOOL%,
    IsCalc8 %BOOL%,
    IsCalc9 %BOOL%,
    IsCalc10 %BOOL%,
    IsCalc11 %BOOL%,
    CMemo %TEXT%
);

create table DicFjCaption (
    FjID %ID%,
    FjXM01 %TEXT%,
    FjXM02 %TEXT%,
    FjXM03 %TEXT%,
    FjXM04 %TEXT%,
    FjXM05 %TEXT%,
    FjXM06 %TEXT%,
    FjXM07 %TEXT%,
    FjXM08 %TEXT%,
    FjXM09 %TEXT%,
    FjXM10 %TEXT%,
    FjXM11 %TEXT%,
    FjGS01 %TEXT%,
    FjGS02 %TEXT%,
    FjGS03 %TEXT%,
    FjGS04 %TEXT%,
    FjGS05 %TEXT%,
    FjGS06 %TEXT%,
    FjGS07 %TEXT%,
    FjGS08 %TEXT%,
    FjGS09 %TEXT%,
    FjGS10 %TEXT%,
    FjGS11 %TEXT%,
    FjLY01 %TEXT%,
    FjLY02 %TEXT%,
    FjLY03 %TEXT%,
    FjLY04 %TEXT%,
    FjLY05 %TEXT%,
    FjLY06 %TEXT%,
    FjLY07 %TEXT%,
    FjLY08 %TEXT%,
    FjLY09 %TEXT%,
    FjLY10 %TEXT%,
    FjLY11 %TEXT%
);

create table TPactPAndRs (
    PprID %ID%,
    QuoACode %TEXT%,
    PprACode %TEXT%,
    PprDate %DATE%,
    PprMaker %TEXT%,
    PprAuditor %TEXT%,
    PprAuditDate %DATE%,
    PprType %TEXT%,
    PprPayMode %TEXT%,
    PprCoin %TEXT%,
    PprCoinSign %TEXT%,
    PprSCode %TEXT%,
    PprPJMoney %REAL%,
    PprSJMoney %REAL%,
    PprBankName %TEXT%,
    PprBankAccount %TEXT%,
    PprBankNo %TEXT%,
    PprMemo %MEMO%
);

create table TPactWarning (
    PwID %ID%,
    QuoACode %TEXT%,
    PwACode %TEXT%,
    PwType %TEXT%,
    PwBDate %DATE%,
    PwEDate %DATE%,
    PwTitle %TEXT%,
    PwOverAll %BOOL%,
    PwFinish %BOOL%,
    PwDept %TEXT%,
    PwDeptMen %TEXT%,
    PwProcess %TEXT%,
    PwMaker %TEXT%,
    PwDate %DATE%,
    PwUpDateMen %TEXT%,
    PwUpDate %DATE%,
    PwContent %MEMO%
);

create table TKeTi (
    KtID %ID%,
    KtType %TEXT%,
    KtCode %TEXT%,
    KtName %TEXT%,
    KtSpec %TEXT%,
    KtModel %TEXT%,
    KtPrice %REAL%
);

create table TPayAndRec (
    PrID %ID%,
    PrCode %TEXT%,
    POrR %TEXT%,
    PrType %TEXT%,
    PrComp %TEXT%,
    PrResponsiDept %TEXT%,
    PrSubmitDate %DATE%,
    PrSubmitMan %TEXT%,
    PrDate %DATE%,
    PrMaker %TEXT%,
    PrAuditDate %DATE%,
    PrAuditor %TEXT%,
    PrClosedDate %DATETIME%,
    PrAnnexAmount %REAL%,
    PrResponsible %TEXT%,
    PrReason %TEXT%,
    PrTransportation %TEXT%,
    PrProject %TEXT%,
    PrCoinSign %TEXT%,
    PrCoin %TEXT%,
    PrRemark %MEMO%,
    PrApproveLeader %TEXT%,
    PrDeptHead %TEXT%,
    PrCEO %TEXT%,
    PrBookkeeper %TEXT%,
    PrCashier %TEXT%,
    PrBankName %TEXT%,
    PrBankAccount %TEXT%,
    PrBankNo %TEXT%
);

create table TPayAndRecs (
    PrsID %ID%,
    PrCode %TEXT%,
    PrsSummary %TEXT%,
    PrsDate %DATE%,
    PrsMoney %REAL%,
    PrsInvoiceNo %TEXT%,
    PrsMemo %TEXT%
);

create table TWriteOffsBill (
    WobID %ID%,
    WobACode %TEXT%,
    WobSCode %TEXT%,
    WobType %TEXT%,
    WobComp %TEXT%,
    WobDate %DATE%,
    WobMaker %TEXT%,
    WobMemo %MEMO%,
    WobTrack %BOOL%,
    WobTrackNote %MEMO%,
    WobProgress %BOOL%,
    WobProgressNote %MEMO%,
    WobBillDate %DATE%,
    WobBillDeliveryDate %DATE%,
    WobBillAWB %TEXT%,
    WobBillType %TEXT%,
    WobBillPayMode %TEXT%,
    WobBillDepot %TEXT%,
    WobBillOperation %TEXT%,
    WobBillMerchandiser %TEXT%,
    WobBillMerchandiserNote %MEMO%,
    WobBillMaker %TEXT%,
    WobBillEstate %TEXT%,
    WobWriteOffs %TEXT%,
    WobWriteOffsDate %DATE%,
    WobCloseMen %TEXT%,
    WobCloseDate %DATETIME%
);

create table TSignInvoice (
    SiID %ID%,
    SiCode %TEXT%,
    SiType %TEXT%,
    SiComp %TEXT%,
    SiInvoiceAmount %REAL%,
    SiDeliveryDate %DATE%,
    SiFeedbackDate %DATE%,
    SiCouriers %TEXT%,
    SiRecipient %TEXT%,
    SiSalesman %TEXT%,
    SiPeriod %TEXT%,
    SiResult %TEXT%,
    SiRemark %TEXT%,
    SiDate %DATE%,
    SiMaker %TEXT%,
    SiAuditDate %DATE%,
    SiAuditor %TEXT%
);

create table TSignInvoices (
    SisID %ID%,
    SiCode %TEXT%,
    SisInvNo %TEXT%,
    SisInvCode %TEXT%,
    SisInvComp %TEXT%,
    SisInvDate %DATE%,
    SisInvMoney %REAL%,
    SisInvTax %REAL%,
    SisInvTotal %REAL%,
    SisGoodsName %TEXT%,
    SisGoodsCode %TEXT%,
    SisGoodsSpec %TEXT%,
    SisGoodsPrice %REAL%,
    SisGoodsAmount %REAL%,
    SisMemo %TEXT%
);

create table TCheck (
    PjID %ID%,
    PjACode %TEXT%,
    PjSCode %TEXT%,
    PjType %TEXT%,
    PjDate %DATE%,
    PjMaker %TEXT%,
    PjAuditor %TEXT%,
    PjAuditDate %DATE%,
    PjEntrustDate %DATE%,
    PjAcceptedDate %DATE%,
    PjFkComp %TEXT%,
    PjFkZh %TEXT%,
    PjFkBank %TEXT%,
    PjFkCity %TEXT%,
    PjFkProvince %TEXT%,
    PjFkCountry %TEXT%,
    PjSkComp %TEXT%,
    PjSkZh %TEXT%,
    PjSkBank %TEXT%,
    PjSkCity %TEXT%,
    PjSkProvince %TEXT%,
    PjSkCountry %TEXT%,
    PjMoney %REAL%,
    PjCnMoney %TEXT%,
    PjUse %TEXT%,
    PjAccessMethods %TEXT%,
    PjCurrency %TEXT%,
    PjPassword %TEXT%,
    PjWFSubjects %TEXT%,
    PjDFSubjects %TEXT%,
    PjResult %TEXT%,
    PjRemark %TEXT%,
    PjMemo %MEMO%
);

create table TSend (
    SendID %ID%,
    SendCode %TEXT%,
    SendDate %DATE%,
    SendMaker %TEXT%,
    SendAuditor %TEXT%,
    SendAuditDate %DATE%,
    SendType %TEXT%,
    SendComp %TEXT%,
    SendNo %TEXT%,
    SendGoods %TEXT%,
    SendNumber %REAL%,
    SendPrice %REAL%,
    SendShipping %REAL%,
    SendPremiums %REAL%,
    SendRemark %MEMO%,
    SendMemo %MEMO%,
    SendSjComp %TEXT%,
    SendSjPerson %TEXT%,
    SendSjTel %TEXT%,
    SendSjMobile %TEXT%,
    SendSjAddress %TEXT%,
    SendSjZip %TEXT%,
    SendSjCity %TEXT%,
    SendSjProvince %TEXT%,
    SendSjCountry %TEXT%,
    SendJjComp %TEXT%,
    SendJjPerson %TEXT%,
    SendJjTel %TEXT%,
    SendJjMobile %TEXT%,
    SendJjAddress %TEXT%,
    SendJjZip %TEXT%,
    SendJjCity %TEXT%,
    SendJjProvince %TEXT%,
    SendJjCountry %TEXT%,
    SendText01 %TEXT%,
    SendText02 %TEXT%,
    SendText03 %TEXT%,
    SendText04 %TEXT%,
    SendText05 %TEXT%,
    SendText06 %TEXT%,
    SendText07 %TEXT%,
    SendText08 %TEXT%,
    SendText09 %TEXT%,
    SendText10 %TEXT%,
    SendText11 %TEXT%,
    SendText12 %TEXT%,
    SendNumber01 %REAL%,
    SendNumber02 %REAL%,
    SendNumber03 %REAL%,
    SendNumber04 %REAL%,
    SendNumber05 %REAL%,
    SendNumber06 %REAL%
);

create table TSample (
    SpID %ID%,
    SpCode %TEXT%,
    SpDate %DATE%,
    SpMaker %TEXT%,
    SpAuditor %TEXT%,
    SpAuditDate %DATE%,
    SpType %TEXT%,
    SpComp %TEXT%,
    SpRequiredDate %DATE%,
    SpCreationDate %DATE%,
    SpGoodsCode %TEXT%,
    SpGoodsName %TEXT%,
    SpGoodsSpec %TEXT%,
    SpGoodsModel %TEXT%,
    SpGoodsUnits %TEXT%,
    SpAmount %REAL%,
    SpPrice %REAL%,
    SpMoney %REAL%,
    SpApplicantDept %TEXT%,
    SpApplicant %TEXT%,
    SpProductionDept %TEXT%,
    SpProducer %TEXT%,
    FollowUpMan %TEXT%,
    SpText01 %TEXT%,
    SpText02 %TEXT%,
    SpText03 %TEXT%,
    SpText04 %TEXT%,
    SpText05 %TEXT%,
    SpText06 %TEXT%,
    SpText07 %TEXT%,
    SpText08 %TEXT%,
    SpText09 %TEXT%,
    SpNumber01 %REAL%,
    SpNumber02 %REAL%,
    SpNumber03 %REAL%,
    SpDirections %MEMO%,
    SpDemand %MEMO%
);

create table TLeave (
    LID %ID%,
    LCode %TEXT%,
    LDate %DATE%,
    LMaker %TEXT%,
    LAuditor %TEXT%,
    LAuditDate %DATE%,
    LCardID %TEXT%,
    LName %TEXT%,
    LDept %TEXT%,
    LPosition %TEXT%,
    LJoinDate %DATE%,
    LAge %REAL%,
    LType %TEXT%,
    LBeginTime %DATETIME%,
    LEndTime %DATETIME%,
    LDayAmount %REAL%,
    LHourAmount %REAL%,
    LDocuments %TEXT%,
    LSubject %MEMO%,
    LHandover %MEMO%,
    LApplicant %TEXT%,
    LDeptHead %TEXT%,
    LDeptManager %TEXT%,
    LHRManager %TEXT%,
    LGeneralManager %TEXT%
);

create table TTravel (
    TID %ID%,
    TCode %TEXT%,
    TDate %DATE%,
    TMaker %TEXT%,
    TAuditor %TEXT%,
    TAuditDate %DATE%,
    TCardID %TEXT%,
    TName %TEXT%,
    TDept %TEXT%,
    TPosition %TEXT%,
    TJoinDate %DATE%,
    TAge %REAL%,
    TType %TEXT%,
    TBeginTime %DATETIME%,
    TEndTime %DATETIME%,
    TDayAmount %REAL%,
    THourAmount %REAL%,
    TDocuments %TEXT%,
    TSubject %MEMO%,
    THandover %MEMO%,
    TApplicant %TEXT%,
    TDeptHead %TEXT%,
    TDeptManager %TEXT%,
    THRManager %TEXT%,
    TGeneralManager %TEXT%
);

create table TPrivateCar (
    PCarID %ID%,
    PCarCode %TEXT%,
    PCarDate %DATE%,
    PCarMaker %TEXT%,
    PCarAuditor %TEXT%,
    PCarAuditDate %DATE%,
    PCarType %TEXT%,
    PCarPlate %TEXT%,
    PCarDept %TEXT%,
    PCarDeptManager %TEXT%,
    PCarHrHead %TEXT%,
    PCarSecurityGuard %TEXT%,
    PCarOtherPersonnel %TEXT%,
    PCarDestination %TEXT%,
    PCarBeginFTime %DATETIME%,
    PCarEndFTime %DATETIME%,
    PCarBeginTime %DATETIME%,
    PCarEndTime %DATETIME%,
    PCarBeginMileage %REAL%,
    PCarEndMileage %REAL%,
    PCarFuelCosts %REAL%,
    PCarRoadToll %REAL%,
    PCarStroke %MEMO%,
    PCarSubject %MEMO%
);

create table TContactLetter (
    CLID %ID%,
    CLCode %TEXT%,
    CLDate %DATE%,
    CLMaker %TEXT%,
    CLAuditor %TEXT%,
    CLAuditDate %DATE%,
    CLType %TEXT%,
    CLfhDepart %TEXT%,
    CLshDepart %TEXT%,
    CLTheme %MEMO%,
    CLSubject %MEMO%,
    CLMeasure %MEMO%,
    CLResult %TEXT%
);

create table TStockList (
    SlID %ID%,
    SlCode %TEXT%,
    SlDate %DATE%,
    SlMaker %TEXT%,
    SlAuditor %TEXT%,
    SlAuditDate %DATE%,
    SlType %TEXT%,
    SlDept %TEXT%,
    SlPurchaseDate %DATE%,
    SlRequiredDate %DATE%,
    SlPeriod %TEXT%,
    SlResult %TEXT%,
    SlDeptHead %TEXT%,
    SlDeptManager %TEXT%,
    SlHRManager %TEXT%,
    SlGeneralManager %TEXT%,
    SlRemark %TEXT%
);

create table TStockLists (
    SlsID %ID%,
    SlCode %TEXT%,
    SlsGoodsCode %TEXT%,
    SlsGoodsName %TEXT%,
    SlsGoodsSpec %TEXT%,
    SlsGoodsModel %TEXT%,
    SlsGoodsUnits %TEXT%,
    SlsAmount %REAL%,
    SlsPrice %REAL%,
    SlsMoney %REAL%,
    SlsSupplier %TEXT%,
    SlsRequiredDate %DATE%,
    SlsMemo %TEXT%
);

create table TEAD (
    EadID %ID%,
    EadCardID %TEXT%,
    EadName %TEXT%,
    EadSex %TEXT%,
    EadBDate %DATE%,
    EadAge %REAL%,
    EadDept %TEXT%,
    EadPosition %TEXT%,
    EadJoinDate %DATE%,
    EadLDate %DATE%,
    EadHometown %TEXT%,
    EadProvince %TEXT%,
    EadCity %TEXT%,
    EadTown %TEXT%,
    EadAddress %TEXT%,
    EadFather %TEXT%,
    EadMother %TEXT%,
    EadMobile %TEXT%,
    EadHomePhone %TEXT%,
    EadPhoto %BLOB%
);

create table TLabel (
    LbID %ID%,
    LbText01 %TEXT%,
    LbText02 %TEXT%,
    LbText03 %TEXT%,
    LbText04 %TEXT%,
    LbText05 %TEXT%,
    LbText06 %TEXT%,
    LbText07 %TEXT%,
    LbText08 %TEXT%,
    LbText09 %TEXT%,
    LbDate01 %DATE%,
    LbDate02 %DATE%,
    LbDate03 %DATE%,
    LbNumber01 %REAL%,
    LbNumber02 %REAL%,
    LbNumber03 %REAL%,
    LbNumber04 %REAL%,
    LbNumber05 %REAL%,
    LbNumber06 %REAL%,
    LbMemo01 %MEMO%,
    LbMemo02 %MEMO%
);

create table TStatement (
    SmID %ID%,
    SmTitle %TEXT%,
    SmContent %MEMO%,
    SmMemo %MEMO%
);

create table DicPrint (
    PrintID %INT%,
    PrintName %TEXT%,
    PmShow %INT%,
    HotKey %INT%,
    PrintMemo %TEXT%
);

create table DicPrints (
    PrintsID %ID%,
    PrintID %INT%,
    mniID %INT%,
    mniCaption %TEXT%,
    mniHotKey %TEXT%,
    mniFr3Name %TEXT%,
    mniFr3file %BLOB%,
    mniFr3Memo %MEMO%
);

create table DicClearData (
    CdID %ID%,
    CdAction %TEXT%,
    CdSQL %MEMO%,
    CdF_Flag %BOOL%
);

create unique index ux_DicBill_BillID on DicBill (BillID);
create unique index ux_SysConfig_Code on SysConfig (ConfigCode);
create unique index ux_DicOperator_Code on DicOperator (OperatorCode);
create index ix_DicOperator_Name on DicOperator (OperatorName);
create unique index ux_DicAuthority_ID on DicAuthority (AuthorityID);
create index ix_DicAuthority_Code on DicAuthority (AuthorityCode);
create index ix_DicAuthoritys_Code on DicAuthoritys (AuthorityCode, UserCode);
create index ix_DicAuthoritys_User on DicAuthoritys (UserCode);
create unique index ux_DicGrid_GridID on DicGrid (GridID);
create index ix_DicGrids_Grid on DicGrids (GridID, ShowID);
create index ix_DicOther_Type on DicOther (OtherType);
create index ix_DicTips_Type on DicTips (TipsType);
create index ix_DicType_Group on DicType (TypeGroup, TypeCode);
create unique index ux_DicPrint_ID on DicPrint (PrintID);
create index ix_DicPrints_ID on DicPrints (PrintID, mniID);
create unique index ux_TClient_Code on TClient (ClientCode);
create index ix_TClient_Name on TClient (ClientName);
create index ix_TClient_Flag on TClient (ClientFlag, ClientID);
create unique index ux_TGoods_Code on TGoods (GoodsCode);
create index ix_TGoods_Type on TGoods (GoodsType);
create unique index ux_TQuo_ACode on TQuo (QuoACode);
create index ix_TQuo_Flag on TQuo (QuoFlag, QuoDate);
create index ix_TQuo_Client on TQuo (BillClientCode);
create index ix_TQuos_ACode on TQuos (QuosACode, ItemID);
create index ix_TQuos_Goods on TQuos (BillGoodsCode);
create index ix_TQuos_Item on TQuos (ItemID);
create index ix_TPlusCharge_Item on TPlusCharge (ItemID);
create unique index ux_TPactPAndRs_ACode on TPactPAndRs (PprACode);
create index ix_TPactPAndRs_Quo on TPactPAndRs (QuoACode);
create unique index ux_TPactWarning_ACode on TPactWarning (PwACode);
create index ix_TPactWarning_Quo on TPactWarning (QuoACode);
create unique index ux_TPayAndRec_Code on TPayAndRec (PrCode);
create index ix_TPayAndRecs_Code on TPayAndRecs (PrCode);
create unique index ux_TWriteOffsBill_ACode on TWriteOffsBill (WobACode);
create unique index ux_TSignInvoice_Code on TSignInvoice (SiCode);
create index ix_TSignInvoices_Code on TSignInvoices (SiCode);
create unique index ux_TCheck_ACode on TCheck (PjACode);
create unique index ux_TSend_Code on TSend (SendCode);
create unique index ux_TSample_Code on TSample (SpCode);
create unique index ux_TLeave_Code on TLeave (LCode);
create unique index ux_TTravel_Code on TTravel (TCode);
create unique index ux_TPrivateCar_Code on TPrivateCar (PCarCode);
create unique index ux_TContactLetter_Code on TContactLetter (CLCode);
create unique index ux_TStockList_Code on TStockList (SlCode);
create index ix_TStockLists_Code on TStockLists (SlCode);
